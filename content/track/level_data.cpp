/*
 * Reads a level file into LevelData and refuses anything outside the allowed ranges. LoadLevel
 * fetches the JSON, ReadLevel checks the level as a whole, and ReadPiece and ReadItem check the
 * parts through FieldReader. All of them append to one shared error list, and a step knows that it
 * failed by seeing the list grow. Reading goes on after most faults, so one run reports as many as
 * it can, but a single fault rejects the level. LoadLevel then logs the faults and returns a small
 * built-in course, so its caller always gets a level.
 */
#include "content/track/level_data.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <set>

#include "content/content_files.h"
#include "engine/log.h"

namespace highwire {

using nlohmann::json;

namespace {

// The shipped courses are under 30 pieces and 1.5 km; these bounds keep a broken or hostile file
// from building a mesh for minutes and gigabytes.
constexpr size_t MaxPieces = 400;
// Checked against the array's size before any item is read, so an oversized list costs nothing to
// refuse.
constexpr size_t MaxItemsPerPiece = 100;
// The cap per piece alone would let 400 pieces hold 40000 items, so the total is limited as well.
constexpr size_t MaxItems = 2000;
// In metres. Each piece has its own length limit, but 400 straights of 1000 would still add up to
// 400000.
constexpr float MaxCourseLength = 20000.0f;

struct NamedPiece {
    const char* name;
    PieceType type;
};
// Serves both directions: ReadPiece looks up the type by name and PieceTypeName the name by type.
// A new piece type needs a row here, or files cannot use it and messages show it as "?".
constexpr NamedPiece PieceNames[] = {
    {"start", PieceType::Start},       {"straight", PieceType::Straight}, {"ramp", PieceType::Ramp},
    {"landing", PieceType::Landing},   {"gap", PieceType::Gap},           {"curve", PieceType::Curve},
    {"platform", PieceType::Platform}, {"finish", PieceType::Finish},
};

struct NamedItem {
    const char* name;
    ItemType type;
};
// Names are matched exactly, including case, so "Gift" is unknown. The same table gives the list
// of known names in the error message.
constexpr NamedItem ItemNames[] = {
    {"gift", ItemType::Gift},
    {"nitro", ItemType::Nitro},
    {"checkpoint", ItemType::Checkpoint},
    {"press", ItemType::Press},
    {"hammer", ItemType::Hammer},
    {"barrier", ItemType::Barrier},
    {"unfreeze", ItemType::UnFreeze},
    {"unfreezeRotation", ItemType::UnFreezeRotation},
    {"nosTutorial", ItemType::NosTutorial},
    {"slideTutorial", ItemType::SlideTutorial},
};

// Formats for messages: %g drops trailing zeros, so 12.0 prints as 12 and 0.5 as 0.5. FieldReader
// has a method of the same name that hides this one, which is why it writes highwire::Number.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Reads one JSON object field by field, noting every fault with the place it was found.
class FieldReader {
  public:
    // Keeps references to the object and the error list, so both must outlive the reader. The
    // place text is its own copy.
    FieldReader(const json& object, std::string where, std::vector<std::string>& errors)
        : object_(object), where_(std::move(where)), errors_(errors) {}

    // Only records the fault and does not stop anything. Callers compare the list's size before
    // and after to learn whether something went wrong.
    void Fail(const std::string& message) { errors_.push_back(where_ + ": " + message); }

    bool Has(const char* key) const { return object_.contains(key); }

    /// A number field; `fallback` when absent and not required. Checks the range [min, max].
    float Number(const char* key, bool required, float fallback, float min, float max) {
        // A bad value also yields the fallback, so reading can carry on and find further faults.
        // The result alone does not tell a good value from a failed one; only the error list does.
        auto it = object_.find(key);
        if (it == object_.end()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return fallback;
        }
        if (!it->is_number()) {
            Fail(std::string("\"") + key + "\" must be a number, got " + it->dump());
            return fallback;
        }
        const double v = it->get<double>();
        // The range is tested on the double, before narrowing, and both ends are allowed.
        if (!std::isfinite(v) || v < min || v > max) {
            Fail(std::string("\"") + key + "\" must be between " + highwire::Number(min) + " and " +
                 highwire::Number(max) + ", got " + highwire::Number(v));
            return fallback;
        }
        return static_cast<float>(v);
    }

    /// A number that must not be zero (a curve's angle).
    float NonZero(const char* key, float min, float max) {
        const float v = Number(key, true, 0.0f, min, max);
        // Has comes first because indexing a const json object with a missing key is undefined.
        // The two tests also keep a missing or non-numeric field from being reported a second time
        // as zero.
        if (Has(key) && object_[key].is_number() && v == 0.0f)
            Fail(std::string("\"") + key + "\" must not be 0");
        return v;
    }

    /// An array of three numbers, each within [-bound, bound].
    glm::vec3 Vector(const char* key, bool required, float bound) {
        auto it = object_.find(key);
        if (it == object_.end()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return glm::vec3(0.0f);
        }
        // The size is tested before the elements are touched, so a short array is reported and
        // never read past its end.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            Fail(std::string("\"") + key + "\" must be an array of three numbers [x, y, z], got " +
                 it->dump());
            return glm::vec3(0.0f);
        }
        glm::vec3 v(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // Checked as doubles: a value past the float range would read as infinity.
            const double d = (*it)[axis].get<double>();
            // Written as a negated <= so that a NaN, which fails every comparison, is refused too.
            // One bad axis gives up the whole vector, so a half-read one is never returned.
            if (!(std::abs(d) <= bound)) {
                Fail(std::string("\"") + key + "\" must hold numbers between " + highwire::Number(-bound) +
                     " and " + highwire::Number(bound) + ", got " + it->dump());
                return glm::vec3(0.0f);
            }
            v[axis] = static_cast<float>(d);
        }
        return v;
    }

    /// Flags keys outside `allowed`: a misspelt field would otherwise be silently ignored.
    void OnlyKeys(std::initializer_list<const char*> allowed) {
        // Each kind of piece and item passes its own list, so a field that is valid elsewhere,
        // such as "bank" on a straight, is still flagged. A new field must be added to the list as
        // well as read.
        std::set<std::string> names;
        for (const char* a : allowed) names.insert(a);
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!names.count(it.key())) Fail("unknown field \"" + it.key() + "\"");
    }

  private:
    const json& object_;
    std::string where_;
    std::vector<std::string>& errors_;
};

// Gifts may hang over gaps and platforms but not on the finish. Hazards and checkpoints need a
// straight or the start. The rest, such as nitro and the control triggers, go on any piece with a
// fixed deck.
bool ItemAllowedOn(ItemType item, PieceType piece) {
    switch (item) {
        case ItemType::Gift:
            return piece != PieceType::Finish;
        case ItemType::Press:
        case ItemType::Hammer:
        case ItemType::Barrier:
        case ItemType::Checkpoint:
            return piece == PieceType::Straight || piece == PieceType::Start;
        default:
            return IsSurface(piece);
    }
}

// Expects j to be an object and piece to have its type, width and length already, since the item's
// limits come from them. After a fault the item may be partly filled, and the caller throws it
// away.
void ReadItem(const json& j, const std::string& where, const LevelPiece& piece, float width, LevelItem& item,
              std::vector<std::string>& errors) {
    FieldReader r(j, where, errors);
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        r.Fail("an item needs a string \"type\"");
        return;
    }
    const std::string name = type->get<std::string>();
    bool known = false;
    for (const auto& n : ItemNames)
        if (name == n.name) {
            item.type = n.type;
            known = true;
        }
    if (!known) {
        std::string list;
        for (const auto& n : ItemNames) list += std::string(list.empty() ? "" : ", ") + n.name;
        r.Fail("unknown item type \"" + name + "\" (known: " + list + ")");
        return;
    }
    // A second reader, now that the type is known, so messages name it, as in "level_03.json:
    // pieces[2] (straight) items[0] (gift): ...".
    FieldReader ir(j, where + " (" + name + ")", errors);
    if (!ItemAllowedOn(item.type, piece.type)) {
        ir.Fail(std::string("cannot stand on a ") + PieceTypeName(piece.type) + " piece");
        return;
    }
    // The item's centre must stay on the deck: a width of 12 allows x from -6 to 6. The piece's
    // own width is used when it has one, as in the builder.
    const float half = (piece.width > 0 ? piece.width : width) * 0.5f;
    // Measured from the start of the piece, not of the course, so the piece's length is the upper
    // limit.
    item.at = ir.Number("at", true, 0.0f, 0.0f, piece.length);
    item.x = ir.Number("x", false, 0.0f, -half, half);
    switch (item.type) {
        case ItemType::Nitro:
            item.length = ir.Number("length", false, 8.0f, 2.0f, 40.0f);
            ir.OnlyKeys({"type", "at", "x", "length"});
            break;
        case ItemType::Gift:
            item.height = ir.Number("height", false, 1.2f, 0.5f, 12.0f);
            ir.OnlyKeys({"type", "at", "x", "height"});
            break;
        case ItemType::Press:
        case ItemType::Hammer:
            item.period = ir.Number("period", false, 4.0f, 1.0f, 20.0f);
            item.delay = ir.Number("delay", false, 4.0f, 0.0f, 20.0f);
            ir.OnlyKeys({"type", "at", "x", "period", "delay"});
            break;
        // Types without extra settings accept only the common fields, so a "period" on a barrier
        // is reported instead of being ignored.
        default:
            ir.OnlyKeys({"type", "at", "x"});
            break;
    }
}

// Fills one piece and then its items. It returns nothing; ReadLevel sees a failure by the error
// count and leaves the piece out.
void ReadPiece(const json& j, const std::string& where, float width, LevelPiece& piece,
               std::vector<std::string>& errors) {
    FieldReader r(j, where, errors);
    if (!j.is_object()) {
        r.Fail("a piece must be an object, got " + j.dump());
        return;
    }
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        r.Fail("a piece needs a string \"type\"");
        return;
    }
    const std::string name = type->get<std::string>();
    bool known = false;
    for (const auto& n : PieceNames)
        if (name == n.name) {
            piece.type = n.type;
            known = true;
        }
    if (!known) {
        std::string list;
        for (const auto& n : PieceNames) list += std::string(list.empty() ? "" : ", ") + n.name;
        r.Fail("unknown piece type \"" + name + "\" (known: " + list + ")");
        return;
    }
    FieldReader p(j, where + " (" + name + ")", errors);
    // Taken before the piece's own fields are read, so the check ahead of the items sees only
    // faults of this piece and not those of earlier ones.
    const size_t before = errors.size();
    // 0 stands for "not given" here and means the level's width. It cannot be written in the file,
    // since a given width must be from 4 to 40. The speed on the next line treats 0 the same way.
    piece.width = p.Number("width", false, 0.0f, 4.0f, 40.0f);
    piece.speed = p.Number("speed", false, 0.0f, 3.0f, 80.0f);
    const float w = piece.width > 0 ? piece.width : width;
    switch (piece.type) {
        case PieceType::Start:
            piece.length = p.Number("length", true, 30.0f, 20.0f, 400.0f);
            p.OnlyKeys({"type", "length", "width", "speed", "items"});
            break;
        case PieceType::Straight:
            // Length is read before rise because it sets the limit: 100 long allows a rise of -30
            // to 30. If length is missing, the fallback of 10 is used and rise is checked against
            // 3.
            piece.length = p.Number("length", true, 10.0f, 1.0f, 1000.0f);
            // The eased slope peaks at 1.5 x rise / length: at most about 24 degrees.
            piece.rise = p.Number("rise", false, 0.0f, -piece.length * 0.3f, piece.length * 0.3f);
            p.OnlyKeys({"type", "length", "rise", "width", "speed", "items"});
            break;
        case PieceType::Ramp:
            piece.length = p.Number("length", true, 10.0f, 4.0f, 200.0f);
            // A ramp must climb, so rise has a positive minimum. A ramp 20 long may rise from 0.2
            // to 7.
            piece.rise = p.Number("rise", true, 1.0f, 0.2f, piece.length * 0.35f);
            p.OnlyKeys({"type", "length", "rise", "width", "speed", "items"});
            break;
        case PieceType::Landing:
            piece.length = p.Number("length", true, 10.0f, 4.0f, 200.0f);
            // The mirror of a ramp: rise must be negative, so the steep limit is the minimum and
            // -0.2 the maximum. A landing 20 long may drop from 0.2 to 6.
            piece.rise = p.Number("rise", true, -1.0f, -piece.length * 0.3f, -0.2f);
            p.OnlyKeys({"type", "length", "rise", "width", "speed", "items"});
            break;
        case PieceType::Gap:
            piece.length = p.Number("length", true, 4.0f, 1.0f, 60.0f);
            // The far side may lie up to 30 lower but only 4 higher than the lip.
            piece.rise = p.Number("rise", false, 0.0f, -30.0f, 4.0f);
            p.OnlyKeys({"type", "length", "rise", "width", "speed", "items"});
            break;
        case PieceType::Curve:
            piece.angle = p.NonZero("angle", -360.0f, 360.0f);
            piece.radius = p.Number("radius", true, 40.0f, 5.0f, 1000.0f);
            piece.bank = p.Number("bank", false, 0.0f, 0.0f, 40.0f);
            piece.rise = p.Number("rise", false, 0.0f, -100.0f, 100.0f);
            // The radius runs to the middle of the deck, so the inner edge lies half a width
            // closer in. At least 0.75 of the width keeps that edge a quarter width from the
            // turning centre: a deck 12 wide needs a radius of 9, which leaves 3.
            if (p.Has("radius") && piece.radius < w * 0.75f)
                p.Fail("\"radius\" " + Number(piece.radius) + " is too tight for a deck " + Number(w) +
                       " wide (at least " + Number(w * 0.75f) + ")");
            // A curve gives no length in the file, so the arc is worked out: 90 degrees at radius
            // 40 is about 62.8. Turns to either side give a positive length. It must be set before
            // the items are read and before ReadLevel adds up the course.
            piece.length = std::abs(piece.angle) * 3.14159265f / 180.0f * piece.radius;
            // Can only be checked now that the arc is known. The 62.8 arc allows a rise or drop of
            // about 18.8.
            if (std::abs(piece.rise) > piece.length * 0.3f)
                p.Fail("\"rise\" " + Number(piece.rise) + " is too steep for an arc " + Number(piece.length) +
                       " long");
            p.OnlyKeys({"type", "angle", "radius", "bank", "rise", "width", "speed", "items"});
            break;
        case PieceType::Platform:
            piece.length = p.Number("length", true, 10.0f, 4.0f, 60.0f);
            piece.travel = p.Vector("travel", true, 200.0f);
            piece.period = p.Number("period", true, 4.0f, 1.0f, 30.0f);
            piece.delay = p.Number("delay", false, 4.0f, 0.0f, 30.0f);
            // Measures the straight distance and not each axis: (3, 0, 0) passes, while (2, 2, 0)
            // is about 2.83 and fails. A missing field has already been reported, so it is skipped
            // here.
            if (p.Has("travel") && glm::length(piece.travel) < 3.0f)
                p.Fail("\"travel\" must move the deck at least 3 m away, got " +
                       Number(glm::length(piece.travel)));
            p.OnlyKeys({"type", "length", "travel", "period", "delay", "width", "speed", "items"});
            break;
        case PieceType::Finish:
            piece.length = p.Number("length", true, 40.0f, 30.0f, 400.0f);
            p.OnlyKeys({"type", "length", "width", "speed", "items"});
            break;
    }
    // Items are checked against the piece's length and width, so with a faulty piece their errors
    // would be misleading.
    if (errors.size() != before) return;

    auto items = j.find("items");
    if (items == j.end()) return;
    if (!items->is_array()) {
        p.Fail("\"items\" must be an array");
        return;
    }
    if (items->size() > MaxItemsPerPiece) {
        p.Fail("\"items\" has " + std::to_string(items->size()) + " items; a piece holds at most " +
               std::to_string(MaxItemsPerPiece));
        return;
    }
    for (size_t i = 0; i < items->size(); ++i) {
        const json& item = (*items)[i];
        const std::string itemWhere = where + " (" + name + ") items[" + std::to_string(i) + "]";
        if (!item.is_object()) {
            errors.push_back(itemWhere + ": an item must be an object, got " + item.dump());
            // Carries on with the next item so that one run reports the faults of them all.
            continue;
        }
        LevelItem parsed;
        const size_t itemBefore = errors.size();
        ReadItem(item, itemWhere, piece, width, parsed, errors);
        if (errors.size() == itemBefore) piece.items.push_back(parsed);
    }
}

}  // namespace

// Returns "?" and never null for a type without a row, so callers can join the result to a string
// without checking.
const char* PieceTypeName(PieceType type) {
    for (const auto& n : PieceNames)
        if (n.type == type) return n.name;
    return "?";
}

const char* ItemTypeName(ItemType type) {
    for (const auto& n : ItemNames)
        if (n.type == type) return n.name;
    return "?";
}

// True for pieces with a fixed deck. The builder uses it to decide which pieces get a static mesh,
// and the reader to decide where items may stand and whether two open pieces follow each other.
bool IsSurface(PieceType type) {
    return type != PieceType::Gap && type != PieceType::Platform;
}

// Pads to two digits: 3 gives level_03.json and 12 gives level_12.json. The buffer has room for
// any int.
std::string LevelFileName(int levelNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "level_%02d.json", levelNumber);
    return name;
}

// Returns a level only if this call added no fault. The error list is optional; without one the
// faults are collected locally and dropped.
std::optional<LevelData> ReadLevel(const json& j, const std::string& file,
                                   std::vector<std::string>* errorsOut) {
    std::vector<std::string> local;
    std::vector<std::string>& errors = errorsOut ? *errorsOut : local;
    // The caller's list may already hold entries, so success is judged by growth and not by the
    // list being empty.
    const size_t before = errors.size();
    if (!j.is_object()) {
        errors.push_back(file + ": a level must be a JSON object");
        return std::nullopt;
    }
    LevelData level;
    level.file = file;
    FieldReader r(j, file, errors);
    if (auto name = j.find("name"); name != j.end()) {
        if (name->is_string())
            level.name = name->get<std::string>();
        else
            r.Fail("\"name\" must be a string");
    }
    // Must be a JSON integer, so 90.0 is refused as well as 90.5. It is compared as long long, so
    // a huge value is caught before it is narrowed to int.
    auto limit = j.find("timeLimit");
    if (limit == j.end())
        r.Fail("\"timeLimit\" is missing");
    else if (!limit->is_number_integer() || limit->get<long long>() < 15 || limit->get<long long>() > 900)
        r.Fail("\"timeLimit\" must be a whole number of seconds from 15 to 900, got " + limit->dump());
    else
        level.timeLimit = limit->get<int>();
    // Read before the pieces, which need it as their default width.
    level.width = r.Number("width", false, 12.0f, 6.0f, 30.0f);
    level.startHeight = r.Number("startHeight", false, 30.0f, 8.0f, 200.0f);
    level.opponentSkill = r.Number("opponentSkill", false, 0.5f, 0.0f, 1.0f);
    r.OnlyKeys({"name", "timeLimit", "width", "startHeight", "opponentSkill", "pieces"});

    auto pieces = j.find("pieces");
    // Without a usable array there is nothing to loop over, so this returns at once. Faults noted
    // so far are still in the list.
    if (pieces == j.end() || !pieces->is_array() || pieces->empty()) {
        r.Fail("\"pieces\" must be a non-empty array");
        return std::nullopt;
    }
    if (pieces->size() > MaxPieces) {
        r.Fail("\"pieces\" has " + std::to_string(pieces->size()) + " pieces; a level holds at most " +
               std::to_string(MaxPieces));
        return std::nullopt;
    }
    int checkpoints = 0;
    size_t itemCount = 0;
    float courseLength = 0.0f;
    for (size_t i = 0; i < pieces->size(); ++i) {
        LevelPiece piece;
        const size_t pieceBefore = errors.size();
        ReadPiece((*pieces)[i], file + ": pieces[" + std::to_string(i) + "]", level.width, piece, errors);
        // A faulty piece is left out and skips the order checks below, so level.pieces can be
        // shorter than i while reading. That does no harm, as the level is refused in the end.
        if (errors.size() != pieceBefore) continue;
        const std::string where =
            file + ": pieces[" + std::to_string(i) + "] (" + PieceTypeName(piece.type) + ")";
        // Together these four checks put the start first and the finish last, and nowhere else. A
        // level of one piece always fails, since it cannot be both.
        if (piece.type == PieceType::Start && i != 0)
            errors.push_back(where + ": only the first piece can be the start");
        if (piece.type != PieceType::Start && i == 0)
            errors.push_back(where + ": the first piece must be the start");
        if (piece.type == PieceType::Finish && i + 1 != pieces->size())
            errors.push_back(where + ": the finish must be the last piece");
        if (piece.type != PieceType::Finish && i + 1 == pieces->size())
            errors.push_back(where + ": the last piece must be the finish");
        // A gap followed by a platform is refused, while gap, straight, platform is fine. The list
        // can be empty even when i is above 0, if the earlier pieces were faulty, so that is
        // tested before back() is called.
        if ((piece.type == PieceType::Gap || piece.type == PieceType::Platform) && i > 0 &&
            !level.pieces.empty() && !IsSurface(level.pieces.back().type))
            errors.push_back(where + ": two open pieces in a row leave nothing to land on");
        // Adds 1 for each checkpoint, as a bool counts as 0 or 1.
        for (const auto& item : piece.items) checkpoints += item.type == ItemType::Checkpoint;
        itemCount += piece.items.size();
        courseLength += piece.length;
        level.pieces.push_back(std::move(piece));
    }
    if (itemCount > MaxItems)
        errors.push_back(file + ": the level has " + std::to_string(itemCount) + " items; at most " +
                         std::to_string(MaxItems));
    if (courseLength > MaxCourseLength)
        errors.push_back(file + ": the course is " + Number(courseLength) + " m long; at most " +
                         Number(MaxCourseLength) + " m");
    // Reported only when all else is in order, because the missing checkpoint may have been on a
    // piece or item that was left out for another fault.
    if (errors.size() == before && checkpoints == 0)
        errors.push_back(file + ": a level needs at least one checkpoint");
    if (errors.size() != before) return std::nullopt;
    return level;
}

// Does not pass through ReadLevel, so it has to keep the same rules by hand: start first, finish
// last and at least one checkpoint. The course is 30 + 120 + 50 = 200 long. The fallback flag lets
// others see that the real file was not used.
LevelData FallbackLevel(int levelNumber) {
    LevelData level;
    level.file = LevelFileName(levelNumber);
    level.name = "Fallback";
    level.timeLimit = 90;
    level.fallback = true;
    LevelPiece start;
    start.type = PieceType::Start;
    start.length = 30;
    // The two values are the item's type and its distance along the piece. The other fields keep
    // their defaults.
    start.items.push_back({ItemType::UnFreeze, 18});
    LevelPiece straight;
    straight.type = PieceType::Straight;
    straight.length = 120;
    straight.items.push_back({ItemType::Checkpoint, 10});
    straight.items.push_back({ItemType::UnFreeze, 14});
    LevelPiece finish;
    finish.type = PieceType::Finish;
    finish.length = 50;
    level.pieces = {start, straight, finish};
    return level;
}

// The one way from a level number to a level. It never fails: a file that cannot be read and one
// that breaks a rule both end in the fallback course, with the cause in the log.
LevelData LoadLevel(ContentFiles& files, int levelNumber) {
    const std::string name = LevelFileName(levelNumber);
    const json& j = files.Json("levels/" + name);
    // Null means there was no usable JSON at all, so there are no field errors to list. It is
    // handled apart because ReadLevel would only report that a level must be an object.
    if (j.is_null()) {
        hw::LogError(name + ": unusable (see above); level " + std::to_string(levelNumber) +
                     " uses the built-in fallback course");
        return FallbackLevel(levelNumber);
    }
    std::vector<std::string> errors;
    auto level = ReadLevel(j, name, &errors);
    if (!level) {
        for (const auto& e : errors) hw::LogError(e);
        hw::LogError(name + ": level " + std::to_string(levelNumber) + " uses the built-in fallback course");
        return FallbackLevel(levelNumber);
    }
    return *level;
}

}  // namespace highwire
