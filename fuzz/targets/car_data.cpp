#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/cars/car_catalog.h"
#include "content/content_files.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/targets/scratch_folder.h"

namespace highwire::fuzz {

// cars.json in the content folder, read into the garage's ten cars as the game reads it. Whatever the
// file, the garage has ten drivable cars: finite values, prices rising from 0, wheels under the body.
void FuzzCarData(std::string_view input) {
    static const ScratchFolder content("car_data");
    content.Write("cars.json", input);
    ContentFiles files(content.path());
    std::vector<std::string> problems;
    const CarCatalog catalog = CarCatalog::FromJson(files.Json("cars.json"), &problems);
    if (catalog.size() != CarCatalog::CarCount) Broken("the garage lost cars");
    if (catalog.car(0).price != 0) Broken("the first car is not free");
    int previousPrice = -1;
    for (const CarData& car : catalog.cars()) {
        if (car.price <= previousPrice) Broken("prices do not rise from car to car");
        previousPrice = car.price;
        const CarStats& s = car.stats;
        for (const float v :
             {s.topSpeed, s.acceleration, s.handling, s.nitroPower, s.mass, car.wheelBase, car.trackWidth,
              car.wheelRadius, car.looks.length, car.looks.width, car.looks.height})
            if (!std::isfinite(v) || v < 0) Broken("a car value is not a finite size: " + car.name);
        if (car.wheelBase > car.looks.length - 0.6f + 1e-4f) Broken("the wheels stick out of " + car.name);
    }
}

}  // namespace highwire::fuzz
