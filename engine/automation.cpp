/*
 * Runs commands that come as JSON and answers in JSON, so that tools can drive the game.
 * HandleLine parses a line and passes it to Handle, which looks the command up in handlers_, runs
 * it and adds "ok" to its answer. The Require helpers and the handlers throw AutomationError for a
 * request they cannot serve, and Handle turns that into an answer with "ok" false.
 * RegisterEngineCommands fills the map with commands that step frames, read objects, press widgets
 * and set preferences and input, working on the engine within the call.
 */
#include "engine/automation.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/application_pause.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/inspector.h"
#include "engine/json_reader.h"
#include "engine/pref_store.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace hw {

using nlohmann::json;

// Registering a name again replaces its handler.
void Automation::Register(std::string cmd, Handler handler) {
    handlers_[std::move(cmd)] = std::move(handler);
}

json Automation::Handle(const json& request) {
    if (!request.is_object()) return {{"ok", false}, {"error", "a request must be a JSON object"}};
    auto cmd = request.find("cmd");
    if (cmd == request.end() || !cmd->is_string())
        return {{"ok", false}, {"error", "a request needs a string field \"cmd\""}};
    auto it = handlers_.find(cmd->get<std::string>());
    if (it == handlers_.end())
        return {{"ok", false}, {"error", "unknown command \"" + cmd->get<std::string>() + "\""}};
    // Told only of commands that have a handler, before that handler runs.
    if (observer) observer(request);
    // Counts the handlers now running, one inside another included. The destructor brings the
    // count down however the handler ends, by return or by exception.
    struct Depth {
        int& n;
        explicit Depth(int& d) : n(++d) {}
        ~Depth() { --n; }
    } depth(depth_);
    // A json::exception is itself a std::exception, so its catch has to stand before the general
    // one, or wrong argument types would no longer be answered as bad arguments.
    try {
        json answer = it->second(request);
        if (answer.is_null()) answer = json::object();
        answer["ok"] = true;
        return answer;
    } catch (const AutomationError& e) {
        return {{"ok", false}, {"error", e.what()}};
    } catch (const json::exception& e) {
        return {{"ok", false}, {"error", "bad arguments: " + PrintableText(e.what())}};
    } catch (const std::exception& e) {
        // A handler's own failure (a number out of range, a full disk) is an answer, not the end.
        return {{"ok", false}, {"error", cmd->get<std::string>() + " failed: " + PrintableText(e.what())}};
    }
}

std::string Automation::HandleLine(const std::string& line) {
    // The limits handed to the parser are 1u << 20, or 1048576, bytes and 32 levels of nesting. A
    // line it refuses gets an ordinary answer with the parser's reason.
    std::string error;
    const std::optional<json> request =
        ParseJson(line, JsonLimits{.maxBytes = 1u << 20, .maxDepth = 32}, &error);
    if (!request) return DumpJson(json{{"ok", false}, {"error", "malformed JSON: the line " + error}});
    return DumpJson(Handle(*request));
}

std::string Automation::RequireString(const json& r, const char* field) {
    auto it = r.find(field);
    if (it == r.end() || !it->is_string())
        throw AutomationError(std::string("needs a string field \"") + field + "\"");
    return it->get<std::string>();
}

// Integers and fractions both pass; a number written as a string does not.
double Automation::RequireNumber(const json& r, const char* field) {
    auto it = r.find(field);
    if (it == r.end() || !it->is_number())
        throw AutomationError(std::string("needs a number field \"") + field + "\"");
    return it->get<double>();
}

// 0 and 1 are numbers in JSON and are refused here.
bool Automation::RequireBool(const json& r, const char* field) {
    auto it = r.find(field);
    if (it == r.end() || !it->is_boolean())
        throw AutomationError(std::string("needs a boolean field \"") + field + "\"");
    return it->get<bool>();
}

namespace {

GameObject& RequireObject(Engine& engine, const json& r) {
    const std::string path = Automation::RequireString(r, "path");
    GameObject* o = engine.FindByPath(path);
    if (!o) throw AutomationError("no object at path \"" + path + "\"");
    return *o;
}

PrefStore& Prefs(Engine& engine) {
    auto* prefs = engine.GetService<PrefStore>();
    if (!prefs) throw AutomationError("the preference store is not open");
    return *prefs;
}

// Beyond the common fields, a key appears only when the object has the component for it, so a
// caller can tell no text from empty text.
json ObjectState(GameObject& o) {
    json s;
    s["path"] = o.Path();
    s["name"] = o.name;
    s["active"] = o.activeInHierarchy();
    s["activeSelf"] = o.activeSelf();
    s["tag"] = o.tag();
    const glm::vec3 p = o.transform().position();
    s["position"] = {p.x, p.y, p.z};
    s["childCount"] = o.childCount();
    if (auto* t = o.GetComponent<Text>()) s["text"] = t->text;
    if (auto* sel = o.GetComponent<Selectable>()) s["interactable"] = sel->IsInteractable();
    if (auto* img = o.GetComponent<Image>()) {
        s["fill"] = img->fillAmount;
        s["color"] = {img->color.r, img->color.g, img->color.b, img->color.a};
    }
    // Slider, Scrollbar and Toggle share the key "value"; on an object with more than one of them,
    // the last in this order is reported.
    if (auto* sl = o.GetComponent<Slider>()) s["value"] = sl->value();
    if (auto* sb = o.GetComponent<Scrollbar>()) s["value"] = sb->value();
    if (auto* tg = o.GetComponent<Toggle>()) s["value"] = tg->isOn();
    if (auto* g = o.GetComponent<CanvasGroup>()) s["alpha"] = g->alpha;
    return s;
}

// Compares the exact type name and takes the first match in component order; null when there is
// none, which the inspect command turns into an error.
Component* FindComponentByType(GameObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (c->TypeName() == type) return c.get();
    return nullptr;
}

}  // namespace

// The handlers keep a reference to engine, so it must outlive the last command run.
void RegisterEngineCommands(Automation& a, Engine& engine) {
    a.Register("frames", [&engine](const json& r) {
        const double n = Automation::RequireNumber(r, "n");
        if (n < 0 || n > 1e7) throw AutomationError("\"n\" must be between 0 and 10000000");
        // The range check above keeps the conversion to int in bounds; a fraction is cut off, so
        // 2.7 runs two frames. A quit request ends the loop early, and the answer's frame count
        // shows how far it got.
        for (int i = 0; i < static_cast<int>(n) && !engine.quitRequested(); ++i) engine.Frame();
        return json{{"frame", engine.time.frameCount}, {"time", engine.time.unscaledTime}};
    });
    a.Register("seconds", [&engine](const json& r) {
        const double s = Automation::RequireNumber(r, "s");
        if (s < 0 || s > 36000) throw AutomationError("\"s\" must be between 0 and 36000");
        // The small slack absorbs rounding in summed frame times: ten steps of 0.1 add up to
        // 0.9999999999999999 in doubles, which without it would cost an eleventh frame. With s = 0
        // the end is already past and no frame runs.
        const double end = engine.time.unscaledTime + s - 1e-9;
        while (engine.time.unscaledTime < end && !engine.quitRequested()) engine.Frame();
        return json{{"frame", engine.time.frameCount}, {"time", engine.time.unscaledTime}};
    });
    a.Register("scene", [&engine](const json&) { return json{{"scene", engine.activeSceneName()}}; });
    a.Register("load", [&engine](const json& r) {
        const std::string name = Automation::RequireString(r, "scene");
        // Checked first, so that an unknown name is answered with an error before any loading
        // starts.
        if (!engine.HasScene(name)) throw AutomationError("no scene named \"" + name + "\"");
        engine.LoadSceneNow(name);
        return json{{"scene", engine.activeSceneName()}};
    });
    a.Register("state", [&engine](const json& r) { return ObjectState(RequireObject(engine, r)); });
    a.Register("find", [&engine](const json& r) {
        const std::string tag = Automation::RequireString(r, "tag");
        // Starts as an array, so no match gives an empty list rather than null.
        json paths = json::array();
        for (auto* o : engine.FindGameObjectsWithTag(tag)) paths.push_back(o->Path());
        return json{{"paths", paths}};
    });
    a.Register("inspect", [&engine](const json& r) {
        const std::string type = Automation::RequireString(r, "component");
        Component* component = nullptr;
        if (r.contains("path")) {
            // With a path, no test for being active is made here; the search below skips inactive
            // objects.
            component = FindComponentByType(RequireObject(engine, r), type);
            if (!component)
                throw AutomationError("no component " + type + " on \"" + r["path"].get<std::string>() +
                                      "\"");
        } else {
            engine.VisitObjects([&](GameObject& o) {
                // The callback may run again after a match, so the test of component keeps the
                // first one found.
                if (!component && o.activeInHierarchy()) component = FindComponentByType(o, type);
            });
            if (!component) throw AutomationError("no active " + type + " in the scene");
        }
        Inspector in;
        component->Inspect(in);
        return json{{"path", component->gameObject().Path()},
                    {"component", type},
                    {"enabled", component->enabled()},
                    {"fields", in.fields}};
    });
    a.Register("click", [&engine](const json& r) {
        GameObject& o = RequireObject(engine, r);
        if (!o.activeInHierarchy()) throw AutomationError("\"" + o.Path() + "\" is not active");
        PointerHandler* handler = FindPointerHandler(o);
        if (!handler) throw AutomationError("\"" + o.Path() + "\" takes no clicks");
        // A handler that is no Selectable has no such state and goes on to the next test.
        if (auto* sel = dynamic_cast<Selectable*>(handler); sel && !sel->IsInteractable())
            throw AutomationError("\"" + o.Path() + "\" is not interactable");
        auto* events = engine.GetService<EventSystem>();
        if (!events) throw AutomationError("no event system");
        // A real press at the widget's centre: whatever covers it takes the click instead.
        const glm::vec2 at = EventSystem::ScreenCenterOf(o);
        Graphic* top = events->Raycast(at);
        // Handlers are compared, not graphics, so another graphic on top is accepted when it leads
        // to the same handler.
        if (!top || FindPointerHandler(top->gameObject()) != handler)
            throw AutomationError(
                "\"" + o.Path() + "\" is covered by " +
                (top ? "\"" + top->gameObject().Path() + "\"" : std::string("nothing that takes pointers")));
        // Both halves of the press go out within this command with no frame run between them; a
        // held press or a drag needs the pointer command.
        events->PointerDown(0, at);
        events->PointerUp(0, at);
        return json{{"clicked", o.Path()}};
    });
    a.Register("pointer", [&engine](const json& r) {
        auto* events = engine.GetService<EventSystem>();
        if (!events) throw AutomationError("no event system");
        const std::string action = Automation::RequireString(r, "action");
        int id = 0;
        if (r.contains("id")) {
            // Checked as a double: a number past an int's range would not convert.
            const double wanted = Automation::RequireNumber(r, "id");
            // 2.5 fails the first test and 3e9 the second, since an int ends at 2147483647.
            if (wanted != std::floor(wanted) || !(std::abs(wanted) <= std::numeric_limits<int>::max()))
                throw AutomationError("\"id\" must be a whole number of 32 bits");
            id = static_cast<int>(wanted);
        }
        glm::vec2 at;
        if (r.contains("path")) {
            at = EventSystem::ScreenCenterOf(RequireObject(engine, r));
        } else {
            at = {static_cast<float>(Automation::RequireNumber(r, "x")),
                  static_cast<float>(Automation::RequireNumber(r, "y"))};
        }
        // The offsets shift either kind of start point: a widget centred at (100, 50) with dx 20
        // gives (120, 50). Unlike click, nothing here checks what lies at that point.
        if (r.contains("dx")) at.x += r["dx"].get<float>();
        if (r.contains("dy")) at.y += r["dy"].get<float>();
        if (action == "down")
            events->PointerDown(id, at);
        else if (action == "move")
            events->PointerMove(id, at);
        else if (action == "up")
            events->PointerUp(id, at);
        else
            throw AutomationError("\"action\" must be down, move or up");
        return json{{"x", at.x}, {"y", at.y}};
    });
    a.Register("pref", [&engine](const json& r) {
        const std::string key = Automation::RequireString(r, "key");
        // Left out, the type is int; a type that is not a string throws a json exception, which
        // Handle answers as bad arguments.
        const std::string type = r.value("type", std::string("int"));
        auto& prefs = Prefs(engine);
        if (type == "int") return json{{"value", prefs.GetInt(key)}};
        if (type == "float") return json{{"value", prefs.GetFloat(key)}};
        if (type == "string") return json{{"value", prefs.GetString(key)}};
        throw AutomationError("\"type\" must be int, float or string");
    });
    a.Register("setpref", [&engine](const json& r) {
        const std::string key = Automation::RequireString(r, "key");
        const std::string type = r.value("type", std::string("int"));
        auto& prefs = Prefs(engine);
        auto value = r.find("value");
        if (value == r.end()) throw AutomationError("needs a field \"value\"");
        // Only text has a size to check; for other values 0 is passed.
        const std::size_t textBytes = value->is_string() ? value->get_ref<const std::string&>().size() : 0;
        if (const std::string refusal = PrefStore::Refusal(key, textBytes); !refusal.empty())
            throw AutomationError("the preference store refuses it: " + refusal);
        bool written = false;
        if (type == "int" && value->is_number_integer()) {
            // nlohmann keeps a parsed non-negative integer as unsigned. Read as signed,
            // 18446744073709551615 would turn into -1 and seem to fit, so such values are compared
            // as unsigned.
            const bool fits = value->is_number_unsigned()
                                  ? value->get<std::uint64_t>() <=
                                        static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                        value->get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) throw AutomationError("\"value\" does not fit a 32-bit int");
            written = prefs.SetInt(key, value->get<int>());
        } else if (type == "float" && value->is_number()) {
            const double d = value->get<double>();
            // Tested before narrowing: 1e39 is a valid double but over a float's largest value,
            // about 3.4e38, and the conversion would be undefined.
            if (!(std::abs(d) <= std::numeric_limits<float>::max()))
                throw AutomationError("\"value\" does not fit a float");
            written = prefs.SetFloat(key, static_cast<float>(d));
        } else if (type == "string" && value->is_string())
            written = prefs.SetString(key, value->get<std::string>());
        else
            throw AutomationError("\"value\" does not fit \"type\" (int, float or string)");
        if (!written)
            throw AutomationError("the preference store could not write \"" + PrintableText(key) +
                                  "\" to its file; the value is kept in memory until it can");
        return json::object();
    });
    a.Register("prefstore", [&engine](const json&) {
        const auto& prefs = Prefs(engine);
        return json{
            {"saving", prefs.saving()}, {"readOnly", prefs.readOnly()}, {"unsaved", prefs.unsavedChanges()}};
    });
    a.Register("key", [&engine](const json& r) {
        const std::string key = Automation::RequireString(r, "key");
        auto* input = engine.GetService<Input>();
        if (!input) throw AutomationError("no input");
        if (key == "back")
            input->QueueTap(Key::Back);
        else
            throw AutomationError("unknown key \"" + key + "\" (known: back)");
        return json::object();
    });
    a.Register("accel", [&engine](const json& r) {
        auto* input = engine.GetService<Input>();
        if (!input) throw AutomationError("no input");
        glm::vec3 g;
        for (int i = 0; i < 3; ++i) {
            const char* axis[] = {"x", "y", "z"};
            const double v = Automation::RequireNumber(r, axis[i]);
            // Written as a negated <= so that NaN, for which the comparison is false, is refused
            // too.
            if (!(std::abs(v) <= 16.0))
                throw AutomationError(std::string("\"") + axis[i] + "\" must be within -16 and 16 g");
            g[i] = static_cast<float>(v);
        }
        // Reached only with all three axes valid, so a bad request leaves the last reading
        // untouched.
        input->acceleration = g;
        input->accelerationFed = true;
        return json{{"x", g.x}, {"y", g.y}, {"z", g.z}};
    });
    a.Register("timescale", [&engine](const json&) { return json{{"timescale", engine.time.timeScale}}; });
    // The seconds command counts in unscaledTime, so that is the field to compare its runs with.
    a.Register("time", [&engine](const json&) {
        return json{{"time", engine.time.time},
                    {"unscaledTime", engine.time.unscaledTime},
                    {"frame", engine.time.frameCount},
                    {"timescale", engine.time.timeScale}};
    });
    a.Register("opened", [&engine](const json&) {
        auto* device = engine.GetService<Device>();
        if (!device) throw AutomationError("no device services");
        return json{{"urls", device->openedUrls()}};
    });
    // Sets a state rather than toggling it: the caller names the wanted value, and a request
    // without one is refused.
    a.Register("pause", [&engine](const json& r) {
        const bool paused = Automation::RequireBool(r, "paused");
        SendApplicationPause(engine, paused);
        return json{{"paused", paused}};
    });
    a.Register("quit", [&engine](const json&) {
        engine.Quit();
        return json::object();
    });
}

}  // namespace hw
