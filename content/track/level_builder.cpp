/*
 * Turns a validated level description into a live track under a level root, once, when that root
 * first wakes. LevelBuilder::Awake picks the preset or file level, stores it, and hands it to a
 * short-lived CourseBuilder, which lays out the course and then measures every mesh, trigger and
 * path against that one layout. Pieces are addressed by the same index in the level and in the
 * layout. The groups are assembled detached in a fixed order and only then joined to the root, so
 * anything that must be set before waking belongs in the build steps, not after them.
 */
#include "content/track/level_builder.h"

#include <algorithm>
#include <string>

#include "content/content_files.h"
#include "content/particle_effects.h"
#include "content/track/course_layout.h"
#include "content/track/course_parts.h"
#include "content/track/course_paths.h"
#include "content/track/hazard_builder.h"
#include "content/track/prop_meshes.h"
#include "content/track/scenery.h"
#include "content/track/track_mesh.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/inspector.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "platform/vehicle/waypoint_path.h"
#include "race/level_handler.h"
#include "race/opponent_skill.h"
#include "race/spawner_helper.h"

namespace highwire {

namespace {

// How high above the deck cars are put down: they settle onto their wheels.
constexpr float SpawnLift = 0.6f;
// Trigger volumes stand this tall above the deck, so a car bouncing over a line still crosses it.
constexpr float TriggerHeight = 5.0f;

// A piece width of 0 means the piece has none of its own and takes the level's. With a level width
// of 12, a piece with width 0 gives 12 and one with width 8 gives 8. Read widths through here,
// since the raw field may be 0.
float PieceWidth(const LevelData& level, size_t piece) {
    return level.pieces[piece].width > 0 ? level.pieces[piece].width : level.width;
}

// Holds everything one build needs: the layout, palette and materials, plus results that one step
// leaves for a later one. It keeps references to the root and the level, so both must outlive it.
// It is meant for a single Build call, because that call moves the groups out.
class CourseBuilder {
  public:
    // The layout is computed once here and each later step reads it, so the deck, triggers, paths
    // and fall zones agree on where the track runs.
    CourseBuilder(hw::GameObject& root, const LevelData& level, int levelNumber)
        : root_(root),
          level_(level),
          course_(LayOutCourse(level)),
          palette_(PaletteFor(levelNumber)),
          levelNumber_(levelNumber) {
        // These materials are made once per course and shared by many objects, so changing one at
        // run time changes every object drawn with it.
        plain_ = hw::MakeMaterial(glm::vec4(1.0f), "Course");
        // The deck's grain and the ground's grass tile at a few metres; the vertex colours tint them.
        deck_ = hw::MakeMaterial(glm::vec4(1.0f), "Deck");
        deck_->mainTexture = "asphalt";
        deck_->mainTextureScale = glm::vec2(0.35f);
        groundMaterial_ = hw::MakeMaterial(glm::vec4(1.0f), "Ground");
        groundMaterial_->mainTexture = "grass";
        groundMaterial_->mainTextureScale = glm::vec2(0.05f);
        sky_ = hw::MakeMaterial(glm::vec4(1.0f), "Clouds");
        sky_->unlit = true;
        glow_ = hw::MakeMaterial(glm::vec4(1.0f), "CourseGlow");
        glow_->emissionColor = glm::vec4(0.2f, 0.9f, 1.0f, 1.0f);
        glow_->EnableKeyword("_EMISSION");
    }

    // Groups are built detached and joined to the live root when complete, so every component wakes
    // with its fields already set (a collider reads its shape when it is enabled).
    void Build(const std::function<void(hw::GameObject&)>& finishScenery) {
        // The order matters. BuildCheckpoints fills the list handed to the spawner below, and the
        // groups join the root in the order in which these steps create them.
        BuildTrack();
        BuildStartGrid();
        BuildPaths();
        BuildCheckpoints();
        BuildItems();
        BuildHazards();
        BuildFallZones();
        // The finish scenery is added while the Finish group is still detached, so it wakes
        // together with the rest of the course. The callback may be empty, in which case the
        // anchor stays bare.
        hw::GameObject& anchor = BuildFinish();
        if (finishScenery) finishScenery(anchor);
        // Ownership passes to the root here and the entries in groups_ are left empty. The objects
        // themselves do not move, so the handles in checkpoints_ still refer to them.
        for (auto& group : groups_) root_.AdoptChild(std::move(group));
        auto& spawner = root_.AddComponent<SpawnerHelper>();
        spawner.Checkpoints = checkpoints_;
        root_.AddComponent<OpponentSkill>().skill = level_.opponentSkill;
    }

  private:
    // The returned reference stays good when later groups make the vector grow, because the vector
    // holds pointers to the groups and not the groups themselves.
    hw::GameObject& Group(const char* name) {
        groups_.push_back(hw::GameObject::Create(name));
        return *groups_.back();
    }

    // Builds the fixed part of the course. Sets ground_ on the way, which the supports, ground
    // plane, hills and clouds take as their base, so it must be computed before them.
    void BuildTrack() {
        hw::GameObject& track = Group("Track");
        for (size_t i = 0; i < level_.pieces.size(); ++i) {
            // Gaps have no deck, and a platform's deck moves, so BuildHazards makes it instead.
            // The object name keeps the piece's index in the level, so the numbers skip over these
            // pieces.
            if (!IsSurface(level_.pieces[i].type)) continue;
            hw::GameObject& piece =
                MakeChild(track, "Piece " + std::to_string(i) + " " + PieceTypeName(level_.pieces[i].type));
            Draw(piece, DeckMesh(course_, level_, i, palette_), deck_, true);
            auto& collider = piece.AddComponent<hw::MeshCollider>();
            // Collision uses its own mesh, separate from the drawn one. A change to the deck's
            // shape has to be made in both or cars will ride above or below what is seen.
            collider.mesh = DeckCollisionMesh(course_, level_, i);
        }
        // The ground lies 30 below the lowest point of the course but never above 0. A lowest
        // point of 12 gives -18, while one of 40 would give 10 and is held at 0.
        ground_ = std::min(0.0f, course_.boundsMin.y - 30.0f);
        hw::GameObject& supports = MakeChild(track, "Supports");
        Draw(supports, SupportsMesh(course_, level_, ground_, palette_), plain_, true);
        hw::GameObject& ground = MakeChild(track, "Ground");
        const glm::vec3 centre = (course_.boundsMin + course_.boundsMax) * 0.5f;
        const glm::vec3 extent = course_.boundsMax - course_.boundsMin;
        hw::MeshBuilder b;
        // The plane is centred under the course and 600 is added to each side of its extent, so a
        // course 200 by 500 gets a plane of 800 by 1100.
        b.Plane(glm::vec3(centre.x, ground_, centre.z), glm::vec2(extent.x + 600.0f, extent.z + 600.0f),
                palette_.ground);
        Draw(ground, b.Build("Ground"), groundMaterial_, true);
        Draw(MakeChild(track, "Hills"), HillsMesh(course_, ground_, palette_, levelNumber_), plain_, true);
        Draw(MakeChild(track, "Clouds"), CloudsMesh(course_, ground_, levelNumber_), sky_, true);
        Draw(MakeChild(track, "Props"), TrackPropsMesh(course_, level_, palette_), plain_, true);
    }

    void BuildStartGrid() {
        hw::GameObject& grid = Group("StartGrid");
        // Makes one grid object from the same StartGridSlot that other code can call, so a car
        // placed by that function and one placed by these markers end up in the same spot.
        auto point = [&](const char* name, const char* tag, int lane) -> hw::GameObject& {
            hw::GameObject& o = MakeChild(grid, name, tag);
            const GridSlot slot = StartGridSlot(level_, course_, lane);
            Place(o, slot.position, slot.rotation);
            return o;
        };
        point("PlayerPos", "PlayerPos", 0);
        point("LeftSidePos", "LeftSidePos", -1);
        point("RightSidePos", "RightSidePos", 1);
        // Shares lane 0 with the player's position. It becomes the respawn point only if the level
        // handler exists and has none yet, so a checkpoint already recorded is kept.
        hw::GameObject& start = point("StartPoint", "Untagged", 0);
        // A respawn before the first checkpoint goes back to the grid.
        if (auto* handler = _LevelHandler::instance())
            if (!handler->PlayerLastCheckpoint) handler->PlayerLastCheckpoint = &start;
    }

    void BuildPaths() {
        hw::GameObject& paths = Group("Paths");
        // Jump and hazard speed zones are gathered into one list before any path is made, because
        // all three paths take their points from it.
        zones_ = JumpZones(course_, level_);
        for (const auto& h : HazardSpeedZones(course_, level_)) zones_.push_back(h);
        // The right-hand path comes first: a driver given no path takes the first one it finds.
        auto path = [&](const char* name, const char* tag, float lane) {
            // Each path is open: the course runs from start to finish, and a closed path would
            // lead a driver from the last point back to the grid.
            hw::GameObject& o = MakeChild(paths, name, tag);
            auto& p = o.AddComponent<WaypointPath>();
            p.closed = false;
            p.SetPoints(LanePoints(course_, level_, lane, zones_));
        };
        path("RightWayPoint", "RightWayPoint", 0.25f);
        path("LeftWayPoint", "LeftWayPoint", -0.25f);
        path("PlayerWayPoint", "PlayerWayPoint", 0.0f);
    }

    // Places every checkpoint in driving order and records it for the spawner. The outer loop
    // follows the pieces and the sort orders the items within each, so n rises along the track
    // even if the file lists items out of order.
    void BuildCheckpoints() {
        hw::GameObject& list = Group("Checkpoints");
        hw::GameObject& triggers = Triggers();
        int n = 0;
        for (size_t i = 0; i < level_.pieces.size(); ++i) {
            // Sorts a copy because the level is const. Items at 40 and 10 come out as 10, 40, and
            // items at the same distance keep their order in the file.
            std::vector<LevelItem> items = level_.pieces[i].items;
            std::stable_sort(items.begin(), items.end(), [](auto& a, auto& b) { return a.at < b.at; });
            const float w = PieceWidth(level_, i);
            for (const auto& item : items) {
                if (item.type != ItemType::Checkpoint) continue;
                const TrackFrame f = course_.FrameAt(i, item.at);
                hw::GameObject& cp = MakeChild(list, "Checkpoint " + std::to_string(++n));
                // The checkpoint's origin floats SpawnLift above the deck, so a car put at one of
                // its slots is already at the right height. Children that belong on the deck have
                // to take that lift off again.
                Place(cp, f.Point(0.0f, SpawnLift), f.rotation());
                const glm::vec3 volume(w, TriggerHeight, 3.0f);
                // Brings the box back down to the deck: the centre is 2.5 - 0.6 = 1.9 above the
                // origin, which is 2.5 above the deck, so the box spans 0 to 5.
                const glm::vec3 centre(0.0f, TriggerHeight * 0.5f - SpawnLift, 0.0f);
                // The order of the MakeChild calls from here to the gate gives the child indices
                // listed in the header. A new child must go after the gate, or code that finds
                // these by index will get the wrong object.
                AddTrigger(MakeChild(cp, "CheckPoint", "CheckPoint"), volume, centre);
                // Lane slots stand just past the opponents' trigger, so a car put back there is not
                // counted through this checkpoint a second time.
                Place(MakeChild(cp, "LeftSlot"), glm::vec3(-w * 0.25f, 0.0f, 3.5f), glm::quat(1, 0, 0, 0));
                // The trigger is 3 deep and so ends 1.5 past the line. At 3.5 the slot leaves 2
                // between the trigger and the car's centre.
                Place(MakeChild(cp, "RightSlot"), glm::vec3(w * 0.25f, 0.0f, 3.5f), glm::quat(1, 0, 0, 0));
                AddTrigger(MakeChild(cp, "AICheckpoint", "AICheckpoint"), volume, centre);
                hw::GameObject& gate = MakeChild(cp, "Gate");
                // Cancels the lift so that the gate's feet stand on the deck.
                gate.transform().localPosition = glm::vec3(0.0f, -SpawnLift, 0.0f);
                Draw(gate, GateMesh(w, palette_.side, false), plain_, true);
                // Stored in the order they are passed, so the checkpoint named n sits at index n -
                // 1.
                checkpoints_.push_back(&cp);
                // A car put back here on a level that locks its turning must be able to steer again.
                MakeTrigger(triggers, "UnFreeze after checkpoint " + std::to_string(n), "UnFreeze",
                            course_.FrameAt(i, item.at + 6.0f), glm::vec3(w, TriggerHeight, 2.0f),
                            glm::vec3(0.0f, TriggerHeight * 0.5f, 0.0f));
            }
        }
    }

    // Makes the group on first use and returns the same one afterwards. Checkpoints and items both
    // add to it, and calling Group twice would give two groups of the same name.
    hw::GameObject& Triggers() {
        if (!triggers_) triggers_ = &Group("Triggers");
        return *triggers_;
    }

    // Builds the pickups, speed zones and control triggers. Order within a piece does not matter
    // here, so the items are taken as the file lists them.
    void BuildItems() {
        hw::GameObject& triggers = Triggers();
        int gifts = 0;
        for (size_t i = 0; i < level_.pieces.size(); ++i) {
            const float w = PieceWidth(level_, i);
            for (const auto& item : level_.pieces[i].items) {
                const TrackFrame f = course_.FrameAt(i, item.at);
                const glm::vec3 line(w, TriggerHeight, 2.0f);
                // These triggers have their origin on the deck itself, so half the height is
                // enough to stand the box on it. The checkpoints' extra SpawnLift term does not
                // apply.
                const glm::vec3 up(0.0f, TriggerHeight * 0.5f, 0.0f);
                switch (item.type) {
                    case ItemType::Gift: {
                        hw::GameObject& gift = MakeChild(triggers, "Gift " + std::to_string(++gifts), "Gift");
                        // Gifts over a gap hang on the straight line between its lip and landing.
                        const TrackFrame at = IsSurface(level_.pieces[i].type) ? f : f.Level();
                        // The position follows the tilt of the deck but the rotation is levelled,
                        // so a gift on a ramp or banked curve hangs upright.
                        Place(gift, at.Point(item.x, item.height), at.Level().rotation());
                        AddTrigger(gift, glm::vec3(1.8f));
                        Draw(gift, GiftMesh(), plain_, false);
                        hw::GameObject& effect = MakeChild(gift, "PickupEffect");
                        effect.AddComponent<hw::ParticleSystem>(EffectLook(ParticleEffect::GiftPickup));
                        // Switched off before the group joins the root, so the burst does not play
                        // when the course wakes. It waits as a child of the gift until something
                        // activates it.
                        effect.SetActive(false);
                        break;
                    }
                    case ItemType::Nitro: {
                        // The zone starts at the item's position and runs forward, so the box
                        // centre is moved by half the length: a pad at 50 with length 8 covers 50
                        // to 58.
                        hw::GameObject& zone =
                            MakeTrigger(triggers, "SpeedZone", "SpeedParticles", f,
                                        glm::vec3(w, TriggerHeight, item.length),
                                        glm::vec3(item.x, TriggerHeight * 0.5f, item.length * 0.5f));
                        hw::GameObject& pad = MakeChild(zone, "Pad");
                        pad.transform().localPosition = glm::vec3(item.x, 0.0f, 0.0f);
                        Draw(pad, SpeedPadMesh(w, item.length), glow_, true);
                        break;
                    }
                    case ItemType::UnFreeze:
                        MakeTrigger(triggers, "UnFreeze", "UnFreeze", f, line, up);
                        break;
                    case ItemType::UnFreezeRotation:
                        MakeTrigger(triggers, "UnFreezeRotation", "UnFreezeRotation", f, line, up);
                        break;
                    case ItemType::NosTutorial:
                        MakeTrigger(triggers, "NosTutorial", "NosTutorial", f, line, up);
                        break;
                    case ItemType::SlideTutorial:
                        MakeTrigger(triggers, "SlideTutorial", "SlideTutorial", f, line, up);
                        break;
                    // Checkpoints and hazards are built by their own steps and are passed over
                    // here.
                    default:
                        break;
                }
            }
        }
    }

    void BuildHazards() {
        hw::GameObject& hazards = Group("Hazards");
        HazardKit kit{course_, level_, plain_, palette_};
        for (size_t i = 0; i < level_.pieces.size(); ++i) {
            // A platform is a piece and not an item, so it is handled before the item loop. The
            // reader allows only gifts on platforms, and BuildItems makes those.
            if (level_.pieces[i].type == PieceType::Platform) BuildPlatform(hazards, kit, i);
            for (const auto& item : level_.pieces[i].items) {
                switch (item.type) {
                    case ItemType::Press:
                        BuildPress(hazards, kit, i, item);
                        break;
                    case ItemType::Hammer:
                        BuildHammer(hazards, kit, i, item);
                        break;
                    case ItemType::Barrier:
                        BuildBarrier(hazards, kit, i, item);
                        break;
                    default:
                        break;
                }
            }
        }
    }

    // One volume under the whole course catches every fall; one under each piece, where nothing else
    // of the course runs through it, catches a fall sooner.
    void BuildFallZones() {
        hw::GameObject& zones = Group("FallZones");
        const float margin = 80.0f;
        const glm::vec3 lo = course_.boundsMin - glm::vec3(margin, 0.0f, margin);
        const glm::vec3 hi = course_.boundsMax + glm::vec3(margin, 0.0f, margin);
        // The course-wide volume is 20 tall with its top 8 below the lowest point. For a lowest
        // point of 12 it spans -16 to 4, which stays above the ground at -18, so a falling car
        // meets it before it lands.
        const float top = course_.boundsMin.y - 8.0f;
        hw::GameObject& under = MakeChild(zones, "UnderCourse", "GameOver");
        Place(under, glm::vec3((lo.x + hi.x) * 0.5f, top - 10.0f, (lo.z + hi.z) * 0.5f),
              glm::quat(1, 0, 0, 0));
        AddTrigger(under, glm::vec3(hi.x - lo.x, 20.0f, hi.z - lo.z));
        for (size_t i = 0; i < course_.pieces.size(); ++i) {
            const PieceSpan& span = course_.pieces[i];
            float low = 1e9f;
            glm::vec3 pmin(1e9f), pmax(-1e9f);
            // The span's last sample is included, so the box covers the piece right up to its end.
            for (size_t s = span.first; s <= span.last; ++s) {
                low = std::min(low, course_.samples[s].position.y);
                pmin = glm::min(pmin, course_.samples[s].position);
                pmax = glm::max(pmax, course_.samples[s].position);
            }
            // The box reaches 20 past the deck edge on each side, to catch cars that leave it at
            // speed. A deck 12 wide gives a reach of 26 from the centre line.
            const float reach = PieceWidth(level_, i) * 0.5f + 20.0f;
            pmin -= glm::vec3(reach, 0.0f, reach);
            pmax += glm::vec3(reach, 0.0f, reach);
            // With a lowest sample at 30 the zone spans 17 to 23. It is measured from the lowest
            // point so that it stays under the whole of a sloping piece.
            const float zoneTop = low - 7.0f, zoneBottom = zoneTop - 6.0f;
            // A zone that does not start above the course-wide one would catch nothing sooner, so
            // it is dropped.
            if (zoneTop <= top) continue;
            bool clear = true;
            // Looks for track that passes through the box, with 3 spare below and 4 above, so that
            // driving on a lower stretch cannot end the run. The piece's own samples lie at least
            // 7 above the zone top and so never rule it out. If anything is found, falls here are
            // left to the course-wide volume.
            for (const auto& s : course_.samples)
                if (s.position.x > pmin.x && s.position.x < pmax.x && s.position.z > pmin.z &&
                    s.position.z < pmax.z && s.position.y > zoneBottom - 3.0f &&
                    s.position.y < zoneTop + 4.0f)
                    clear = false;
            if (!clear) continue;
            hw::GameObject& z = MakeChild(zones, "UnderPiece " + std::to_string(i), "GameOver");
            Place(
                z,
                glm::vec3((pmin.x + pmax.x) * 0.5f, (zoneTop + zoneBottom) * 0.5f, (pmin.z + pmax.z) * 0.5f),
                glm::quat(1, 0, 0, 0));
            AddTrigger(z, glm::vec3(pmax.x - pmin.x, zoneTop - zoneBottom, pmax.z - pmin.z));
        }
    }

    hw::GameObject& BuildFinish() {
        hw::GameObject& finish = Group("Finish");
        // Needs at least one piece, since size() - 1 would wrap round on an empty level. ReadLevel
        // refuses such a level, and one given through SetLevel must hold to the same rule.
        const size_t last = level_.pieces.size() - 1;
        const float w = PieceWidth(level_, last);
        const TrackFrame line = course_.FrameAt(last, 1.0f);
        // Centred 1 past the start of the finish piece and 2 deep, so it begins right at the gate.
        // It is 1 wider than the deck on each side and slightly taller than other triggers.
        MakeTrigger(finish, "MissionClear", "MissionClear", line,
                    glm::vec3(w + 2.0f, TriggerHeight + 1.0f, 2.0f),
                    glm::vec3(0.0f, (TriggerHeight + 1.0f) * 0.5f, 0.0f));
        hw::GameObject& gate = MakeChild(finish, "FinishGate");
        Place(gate, course_.FrameAt(last, 0.0f));
        Draw(gate, GateMesh(w, palette_.side, true), plain_, true);
        hw::GameObject& anchor = MakeChild(finish, "FinishAnchor");
        // Levelled so that the scenery stands upright whatever the tilt at the end of the piece.
        Place(anchor, course_.pieces[last].end.Level());
        return anchor;
    }

    hw::GameObject& root_;
    // Refers to the LevelBuilder's own copy, which must therefore be filled before the builder is
    // made.
    const LevelData& level_;
    CourseLayout course_;
    TrackPalette palette_;
    int levelNumber_ = 1;
    hw::MaterialPtr plain_;
    hw::MaterialPtr deck_;
    hw::MaterialPtr groundMaterial_;
    hw::MaterialPtr sky_;
    hw::MaterialPtr glow_;
    float ground_ = 0.0f;
    std::vector<SpeedZone> zones_;
    std::vector<hw::Handle<hw::GameObject>> checkpoints_;
    hw::GameObject* triggers_ = nullptr;  // one of groups_
    // Sole owner of the groups until Build hands them to the root. If a build stops halfway, what
    // was made so far goes away with this vector.
    std::vector<std::shared_ptr<hw::GameObject>> groups_;
};

// The root is switched off before the component is added. Awake then waits for activation, which
// leaves the caller time to set the level number, the preset level or the scenery callback.
LevelBuilder& ShellOn(hw::GameObject& parent, int levelNumber) {
    hw::GameObject& root = parent.AddChild("Level " + std::to_string(levelNumber));
    root.SetActive(false);
    auto& builder = root.AddComponent<LevelBuilder>();
    builder.levelNumber = levelNumber;
    return builder;
}

}  // namespace

// Works from the level and layout alone, so it can be used without a built course. The slot is 6
// into the first piece, levelled, and lanes are a quarter of the deck apart: on a deck 12 wide,
// lane -1 gives x = -3.
GridSlot StartGridSlot(const LevelData& level, const CourseLayout& course, int lane) {
    const TrackFrame f = course.FrameAt(0, 6.0f).Level();
    const float x = static_cast<float>(lane) * PieceWidth(level, 0) * 0.25f;
    return {f.Point(x, SpawnLift), f.rotation()};
}

hw::GameObject& BuildLevelShell(hw::GameObject& parent, int levelNumber) {
    return ShellOn(parent, levelNumber).gameObject();
}

// Uses level number 0 because no file will be read. SetLevel has to run before the root is
// activated, as Awake looks at the preset only once.
hw::GameObject& BuildLevelShell(hw::GameObject& parent, LevelData level) {
    LevelBuilder& builder = ShellOn(parent, 0);
    builder.SetLevel(std::move(level));
    return builder.gameObject();
}

// Loads and checks the whole level just to read one field, without building anything. It costs a
// full parse of the pieces on each call, and a faulty file logs its errors each time.
int LevelTimeLimit(hw::Engine& engine, int levelNumber) {
    return LoadLevel(ContentFiles::Of(engine), levelNumber).timeLimit;
}

// Does nothing on a second wake, so switching a level off and on keeps the course that already
// stands.
void LevelBuilder::Awake() {
    if (built_) return;
    // The level is kept in the member and not in a local, because the builder refers to it and
    // level() hands it out afterwards.
    level_ = preset_ ? *preset_ : LoadLevel(ContentFiles::Of(engine()), levelNumber);
    // Number 0, used for levels given as data, falls back to 1 for the palette and the scenery,
    // which expect a real level number.
    CourseBuilder(gameObject(), level_, levelNumber > 0 ? levelNumber : 1).Build(buildFinishScenery);
    built_ = true;
}

void LevelBuilder::Inspect(hw::Inspector& in) const {
    in("levelNumber", levelNumber);
    in("built", built_);
    in("name", level_.name);
    in("timeLimit", level_.timeLimit);
    in("fallback", level_.fallback);
}

}  // namespace highwire
