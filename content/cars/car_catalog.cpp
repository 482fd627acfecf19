/*
 * Turns the parsed car document into a catalogue that is complete whatever the document holds. Of
 * runs FromJson on first use and logs the problems it collected; FromJson walks the list in garage
 * order and passes each object to ReadCar, or takes FallbackCar where there is none. ReadCar
 * fetches its fields through a CarReader, which notes a problem and hands back a substitute
 * instead of failing. The final price of each car is carried to the next, because prices must
 * rise, so the cars have to be read in order.
 */
#include "content/cars/car_catalog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "content/content_files.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace highwire {

namespace {

using nlohmann::json;

// A price no garage asks: far beyond what a player earns, and far enough below the top of an int
// that ten cars of rising fallback prices still fit.
constexpr std::int64_t MaxPrice = 1'000'000'000;

// The styles a file can name, and the list shown when it names none of them. A new CarStyle has to
// be added here as well as in CarStyleName, or no entry can select it.
constexpr CarStyle Styles[] = {CarStyle::Hatch,    CarStyle::Pickup, CarStyle::Coupe,
                               CarStyle::Suv,      CarStyle::Racer,  CarStyle::Muscle,
                               CarStyle::Roadster, CarStyle::Wedge,  CarStyle::Van};

// Reads the fields of one car, noting each problem with the car and the field it is in.
class CarReader {
  public:
    // Keeps a reference to the entry, which must outlive the reader. problems may be null; the
    // substitutes are then used without a report.
    CarReader(const json& car, int index, std::vector<std::string>* problems)
        : car_(car), index_(index), problems_(problems) {}

    std::string where;  // "car 3 (\"Comet\")"

    void Problem(const std::string& field, const std::string& what) const {
        if (problems_) problems_->push_back("cars.json: " + where + ": \"" + field + "\" " + what);
    }

    // An empty section means the car object itself. A section that is absent or not an object
    // gives nullptr just like an absent key, so each field read from it is reported as missing.
    const json* Find(const std::string& section, const std::string& key) const {
        const json* holder = &car_;
        if (!section.empty()) {
            if (!car_.contains(section) || !car_[section].is_object()) return nullptr;
            holder = &car_[section];
        }
        // The check has to come first: operator[] on a const json must not be given a key that is
        // absent.
        if (!holder->contains(key)) return nullptr;
        return &(*holder)[key];
    }

    // Path("stats", "speed") gives "stats.speed", and Path("", "price") gives "price".
    static std::string Path(const std::string& section, const std::string& key) {
        return section.empty() ? key : section + "." + key;
    }

    // A missing value or one of the wrong kind becomes the fallback, but a number out of range
    // moves to the nearer bound: a speed of 150 with bounds 10 and 120 becomes 120, not the
    // fallback.
    float Number(const std::string& section, const std::string& key, float lo, float hi,
                 float fallback) const {
        const json* v = Find(section, key);
        const std::string field = Path(section, key);
        if (!v) {
            Problem(field, "is missing; using " + Format(fallback));
            return fallback;
        }
        if (!v->is_number()) {
            Problem(field, "must be a number, got " + v->dump() + "; using " + Format(fallback));
            return fallback;
        }
        const float value = v->get<float>();
        if (!(value >= lo && value <= hi)) {
            Problem(field, "must be from " + Format(lo) + " to " + Format(hi) + ", got " + Format(value) +
                               "; using " + Format(std::clamp(value, lo, hi)));
            return std::clamp(value, lo, hi);
        }
        return value;
    }

    // Alpha is not read from the file; a parsed colour is opaque.
    glm::vec4 Colour(const std::string& key, glm::vec4 fallback) const {
        const json* v = Find("looks", key);
        const std::string field = Path("looks", key);
        unsigned r = 0, g = 0, b = 0;
        char tail = 0;
        if (v && v->is_string()) {
            const std::string s = v->get<std::string>();
            // The trailing %c detects leftovers. "#3380e6" fills three fields and gives about 0.2,
            // 0.5, 0.9. "#12345z" has the right length, but blue stops at 5 and the z fills a
            // fourth field, so the count is 4 and the text is refused.
            if (s.size() == 7 && std::sscanf(s.c_str(), "#%2x%2x%2x%c", &r, &g, &b, &tail) == 3)
                return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
        }
        Problem(field, std::string(v ? "must be a colour \"#rrggbb\", got " + v->dump() : "is missing") +
                           "; using the default colour");
        return fallback;
    }

    // Accepts a JSON boolean alone; 1 or "true" in quotes is reported and replaced.
    bool Flag(const std::string& section, const std::string& key, bool fallback) const {
        const json* v = Find(section, key);
        if (v && v->is_boolean()) return v->get<bool>();
        Problem(Path(section, key),
                std::string(v ? "must be true or false, got " + v->dump() : "is missing") + "; using " +
                    (fallback ? "true" : "false"));
        return fallback;
    }

    // Names are compared exactly, so "Hatch" with a capital does not match "hatch".
    CarStyle Style(CarStyle fallback) const {
        const json* v = Find("looks", "style");
        if (v && v->is_string())
            for (CarStyle s : Styles)
                if (v->get<std::string>() == CarStyleName(s)) return s;
        std::string names;
        for (CarStyle s : Styles) names += std::string(names.empty() ? "" : ", ") + CarStyleName(s);
        Problem("looks.style", "must be one of " + names + (v ? ", got " + v->dump() : ", and is missing") +
                                   "; using " + CarStyleName(fallback));
        return fallback;
    }

    static std::string Format(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }

  private:
    const json& car_;
    int index_;
    std::vector<std::string>* problems_;
};

// A plain, average car for an entry the file does not give.
CarData FallbackCar(int index) {
    // Also supplies the substitutes for single fields in ReadCar. Index 3 gives "Car 4" with price
    // 15000, top speed 39 and acceleration 10.2; the rest are the defaults of CarData. Names count
    // from 1, while problem messages count from 0.
    CarData car;
    car.name = "Car " + std::to_string(index + 1);
    car.price = index * 5000;
    car.stats.topSpeed = 36.0f + index;
    car.stats.acceleration = 9.0f + 0.4f * index;
    return car;
}

// entry must be an object. previousPrice is the price the car before ended up with, after any
// correction, and not what the file says for it.
CarData ReadCar(const json& entry, int index, int previousPrice, std::vector<std::string>* problems) {
    CarData fallback = FallbackCar(index);
    CarData car;
    CarReader r(entry, index, problems);
    // Set before the name is read, so a problem with the name itself can already say which car it
    // concerns.
    r.where = "car " + std::to_string(index);
    if (entry.contains("name") && entry["name"].is_string() && !entry["name"].get<std::string>().empty()) {
        car.name = entry["name"].get<std::string>();
        r.where += " (\"" + car.name + "\")";
    } else {
        car.name = fallback.name;
        r.Problem("name", "must be a non-empty text; using \"" + car.name + "\"");
    }

    // Prices stay far below the top of an int, so every fallback above the previous price fits one.
    const int wantedMin = index == 0 ? 0 : previousPrice + 1;
    const json* price = r.Find("", "price");
    const int priceFallback = index == 0 ? 0 : previousPrice + 1000;
    // A huge unsigned number would turn negative in a signed cast and be reported as too low.
    // Capping it at MaxPrice + 1 first keeps it too high, so it reaches the right branch below. A
    // value that is no whole number gives 0 here and is caught by the first branch.
    const std::int64_t given =
        !price ? 0
        : price->is_number_unsigned()
            ? static_cast<std::int64_t>(std::min<std::uint64_t>(price->get<std::uint64_t>(), MaxPrice + 1))
        : price->is_number_integer() ? price->get<std::int64_t>()
                                     : 0;
    // The order of the branches matters: the kind is checked before the value is trusted, and the
    // first car is settled before the rising rule. A price written as 5000.0 counts as a fraction
    // and is refused.
    if (!price || !price->is_number_integer()) {
        r.Problem("price",
                  std::string(price ? "must be a whole number, got " + price->dump() : "is missing") +
                      "; using " + std::to_string(priceFallback));
        car.price = priceFallback;
    } else if (index == 0 && given != 0) {
        r.Problem("price", "of the first car must be 0, the car every player owns; using 0");
        car.price = 0;
    } else if (given > MaxPrice) {
        r.Problem("price", "must be at most " + std::to_string(MaxPrice) + ", got " + price->dump() +
                               "; using " + std::to_string(priceFallback));
        car.price = priceFallback;
    } else if (given < wantedMin) {
        // An equal price is refused too. After a car at 5000, another 5000 becomes 6000; a
        // following 5500 is then below that corrected price and becomes 7000.
        r.Problem("price", "must rise from car to car (above " + std::to_string(previousPrice) + "), got " +
                               std::to_string(given) + "; using " + std::to_string(priceFallback));
        car.price = priceFallback;
    } else {
        car.price = static_cast<int>(given);
    }

    // From here each field is replaced on its own, so a car with a bad mass keeps the speed and
    // handling it was given.
    car.stats.topSpeed = r.Number("stats", "speed", 10, 120, fallback.stats.topSpeed);
    car.stats.acceleration = r.Number("stats", "acceleration", 1, 40, fallback.stats.acceleration);
    car.stats.handling = r.Number("stats", "handling", 0.2f, 3, fallback.stats.handling);
    car.stats.nitroPower = r.Number("stats", "nitro", 0, 5, fallback.stats.nitroPower);
    car.stats.mass = r.Number("stats", "mass", 300, 5000, fallback.stats.mass);
    car.wheelBase = r.Number("chassis", "wheelBase", 1.8f, 4, fallback.wheelBase);
    car.trackWidth = r.Number("chassis", "trackWidth", 1.2f, 2.4f, fallback.trackWidth);
    car.wheelRadius = r.Number("chassis", "wheelRadius", 0.2f, 0.6f, fallback.wheelRadius);

    CarLooks& looks = car.looks;
    looks.style = r.Style(fallback.looks.style);
    looks.body = r.Colour("body", fallback.looks.body);
    looks.cabin = r.Colour("cabin", fallback.looks.cabin);
    looks.accent = r.Colour("accent", fallback.looks.accent);
    looks.wheel = r.Colour("wheel", fallback.looks.wheel);
    looks.rim = r.Colour("rim", fallback.looks.rim);
    looks.length = r.Number("looks", "length", 3, 6, fallback.looks.length);
    looks.width = r.Number("looks", "width", 1.4f, 2.4f, fallback.looks.width);
    looks.height = r.Number("looks", "height", 0.3f, 1.0f, fallback.looks.height);
    looks.spoiler = r.Flag("looks", "spoiler", fallback.looks.spoiler);
    // The wheels must fit under the body.
    if (car.wheelBase > looks.length - 0.6f) {
        // Needs both values in their final form, so it comes after they are read. With a length of
        // 3 the default wheel base of 2.6 shrinks to 2.4. The result cannot fall below the 1.8
        // minimum, because the length is at least 3.
        r.Problem("chassis.wheelBase", "must be at least 0.6 shorter than looks.length; using " +
                                           CarReader::Format(looks.length - 0.6f));
        car.wheelBase = looks.length - 0.6f;
    }
    return car;
}

}  // namespace

// These words are also what "looks.style" is matched against, so renaming one changes what a car
// file must contain.
const char* CarStyleName(CarStyle style) {
    switch (style) {
        case CarStyle::Hatch:
            return "hatch";
        case CarStyle::Pickup:
            return "pickup";
        case CarStyle::Coupe:
            return "coupe";
        case CarStyle::Suv:
            return "suv";
        case CarStyle::Racer:
            return "racer";
        case CarStyle::Muscle:
            return "muscle";
        case CarStyle::Roadster:
            return "roadster";
        case CarStyle::Wedge:
            return "wedge";
        case CarStyle::Van:
            return "van";
    }
    // Reached just for a value outside the enumerators.
    return "hatch";
}

// Gives CarCount cars for any document, even one that is not an object. Entries beyond that number
// are ignored, and missing ones are filled in.
CarCatalog CarCatalog::FromJson(const json& doc, std::vector<std::string>* problems) {
    CarCatalog catalog;
    const json* list = nullptr;
    if (doc.is_object() && doc.contains("cars") && doc["cars"].is_array()) {
        list = &doc["cars"];
    } else if (problems) {
        problems->push_back("cars.json: needs an object with a list \"cars\"; using " +
                            std::to_string(CarCount) + " plain cars");
    }
    const int given = list ? static_cast<int>(list->size()) : 0;
    if (list && given != CarCount && problems)
        problems->push_back(
            "cars.json: lists " + std::to_string(given) + " cars, the game has " + std::to_string(CarCount) +
            (given < CarCount ? "; the missing ones are plain cars" : "; the rest are left out"));
    // Below zero, so that "above the previous price" still lets the first car cost 0.
    int previousPrice = -1;
    for (int i = 0; i < CarCount; ++i) {
        CarData car;
        if (i < given && (*list)[i].is_object()) {
            car = ReadCar((*list)[i], i, previousPrice, problems);
        } else {
            if (i < given && problems)
                problems->push_back("cars.json: car " + std::to_string(i) + " must be an object");
            car = FallbackCar(i);
            // Keeps the prices rising through a gap: a plain car at index 3 costs 15000, but after
            // a car at 40000 it costs 40001.
            car.price = std::max(car.price, previousPrice + 1);
            if (i == 0) car.price = 0;
        }
        previousPrice = car.price;
        catalog.cars_.push_back(std::move(car));
    }
    return catalog;
}

// Later calls return at the first line, so problems are logged once. The reference points into the
// object the engine holds as a service.
const CarCatalog& CarCatalog::Of(hw::Engine& engine) {
    if (auto* existing = engine.GetService<CarCatalog>()) return *existing;
    std::vector<std::string> problems;
    auto catalog =
        std::make_shared<CarCatalog>(FromJson(ContentFiles::Of(engine).Json("cars.json"), &problems));
    for (const auto& p : problems) hw::LogError(p);
    engine.SetService(catalog);
    return *catalog;
}

// Index 12 gives car 9 and index -1 gives car 0. The clamp needs at least one car, which FromJson
// provides; a catalogue made by its default constructor has none.
const CarData& CarCatalog::car(int index) const {
    if (index >= 0 && index < size()) return cars_[index];
    const int nearest = std::clamp(index, 0, size() - 1);
    hw::LogWarning("no car " + std::to_string(index) + "; using car " + std::to_string(nearest));
    return cars_[nearest];
}

}  // namespace highwire
