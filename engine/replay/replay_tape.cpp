/*
 * Turns a recorded run into one compressed, checksummed file and back, and hashes physics poses.
 * EncodeTape writes the sections in a fixed order (header, frames, trailing events, web answers,
 * clock, reachability, syncs, result) and PackTapeBody wraps them; DecodeTape checks the wrapper
 * before unpacking, then reads the sections in the same order. Frames are stored as differences
 * from the frame before, so they can be read only from the first one on. The write and read
 * helpers must match byte for byte. Damage makes ByteReader fail for good, and DecodeTape then
 * returns no tape.
 */
#include "engine/replay/replay_tape.h"

#include <zlib.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/atomic_file.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/physics/rigidbody.h"

namespace hw {

namespace {

// No terminating zero: sizeof Magic is exactly the 8 bytes that open the file.
constexpr char Magic[8] = {'H', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// The magic and four 32-bit numbers (version, body size, packed size, checksum): 24 bytes.
constexpr std::size_t PrefixBytes = 8 + 4 * 4;
// A tape of hours of play stays far below this; a larger claim is a damaged or foreign file.
constexpr std::uint32_t MaxBodyBytes = 256u << 20;

// Which parts of a frame differ from the frame before; only those are written.
enum FrameBits : std::uint32_t {
    // These values go into the file, and a frame's parts follow in this order, lowest bit first. A
    // new bit also needs a higher limit in ReadFrame, which refuses 256 and up.
    StepBit = 1,
    KeysBit = 2,
    AxesBit = 4,
    ButtonsBit = 8,
    AccelerationBit = 16,
    TouchesBit = 32,
    ScreenBit = 64,
    EventsBit = 128,
};

class ByteWriter {
  public:
    std::vector<unsigned char> bytes;
    void Byte(std::uint8_t b) { bytes.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set on all but the last. 300 becomes 0xAC
    // 0x02: the low byte of 300 | 0x80 is 0xAC, and 300 >> 7 is 2. Zero still takes one byte.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 3 becomes 6
    // and -3 becomes 5, one byte each, where -3 as a plain 64-bit value would take ten.
    void Signed(std::int64_t v) {
        Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // Lowest byte first, whatever the machine's own byte order.
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Floats go as their bits: a replay needs the very values, not a printed approximation.
    void Float(float f) { U32(std::bit_cast<std::uint32_t>(f)); }
    void Text(const std::string& s) {
        Varint(s.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
};

// Every read checks what is left, so a short or lying file ends in an error, never past the end.
class ByteReader {
  public:
    ByteReader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
    bool failed() const { return failed_; }
    bool atEnd() const { return p_ == end_; }
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }
    std::uint8_t Byte() {
        // After a failure p_ equals end_, so further reads land here and yield 0; callers can read
        // a whole group and check failed() once.
        if (p_ == end_) return Fail(), 0;
        return *p_++;
    }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        // Ten bytes are enough for 64 bits; a tenth that still announces another is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            if (failed_) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail(), 0;
    }
    std::int64_t Signed() {
        const std::uint64_t v = Varint();
        // Undoes the writer's folding: 5 gives 2 ^ -1, which is -3.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }
    // A recorded input is always a finite number; anything else is damage, and would reach physics.
    float Float() {
        const float f = std::bit_cast<float>(U32());
        // Running out of bytes is not mistaken for this: the missing top byte reads as 0, which no
        // infinity or NaN has.
        if (!std::isfinite(f)) nonFinite_ = true, Fail();
        return f;
    }
    /// Why reading stopped: a number that is not finite, whatever check it then failed.
    const char* Damage(const char* what) const {
        return nonFinite_ ? "a recorded number is not finite" : what;
    }
    std::string Text() {
        const std::uint64_t n = Varint();
        // Checked before the string is made, so a false length cannot ask for a huge allocation.
        if (n > left()) return Fail(), std::string();
        std::string s(reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n));
        p_ += n;
        return s;
    }
    /// A count of items of at least `minBytes` each: more than the bytes left can hold is damage.
    std::size_t Count(std::size_t minBytes) {
        const std::uint64_t n = Varint();
        // Dividing avoids the overflow that n * minBytes could have. With 40 bytes left and 18 per
        // item, 2 items pass and 3 fail. Callers resize to this count, so the check bounds their
        // allocation too.
        if (n > left() / std::max<std::size_t>(minBytes, 1)) return Fail(), 0;
        return static_cast<std::size_t>(n);
    }
    // Jumping to the end is what stops later reads. It also makes atEnd() true, so failed() has to
    // be asked first.
    void Fail() { failed_ = true, p_ = end_; }

  private:
    const unsigned char* p_;
    const unsigned char* end_;
    bool failed_ = false;
    bool nonFinite_ = false;
};

// Element i becomes bit i, so {true, false, true} gives 5. N may be at most 64, since a longer
// shift is undefined.
template <std::size_t N>
std::uint64_t Bits(const std::array<bool, N>& a) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (a[i]) v |= std::uint64_t{1} << i;
    return v;
}

// Bits at N and above are ignored.
template <std::size_t N>
void FromBits(std::uint64_t v, std::array<bool, N>& a) {
    for (std::size_t i = 0; i < N; ++i) a[i] = (v >> i) & 1;
}

// The kind byte decides which fields follow; fields of the other kinds are not written and come
// back as their defaults.
void WriteEvents(ByteWriter& w, const std::vector<TapeEvent>& events) {
    w.Varint(events.size());
    for (const TapeEvent& e : events) {
        w.Byte(static_cast<std::uint8_t>(e.kind));
        switch (e.kind) {
            case TapeEvent::Kind::Pointer:
                w.Byte(static_cast<std::uint8_t>(e.phase));
                w.Signed(e.pointerId);
                w.Float(e.at.x), w.Float(e.at.y);
                break;
            case TapeEvent::Kind::Command:
                w.Text(e.command);
                break;
            case TapeEvent::Kind::Pause:
                w.Byte(e.paused ? 1 : 0);
                break;
        }
    }
}

bool ReadEvents(ByteReader& r, std::vector<TapeEvent>& events, std::string* error) {
    auto bad = [&](const char* what) {
        *error = r.Damage(what);
        r.Fail();
        return false;
    };
    // The shortest event is 2 bytes: a kind with a pause flag, or with the zero length of an empty
    // command.
    events.resize(r.Count(2));
    for (TapeEvent& e : events) {
        const std::uint8_t kind = r.Byte();
        // Tested before the cast, and relies on Pause being the last kind.
        if (kind > static_cast<std::uint8_t>(TapeEvent::Kind::Pause))
            return bad("an event has an unknown kind");
        e.kind = static_cast<TapeEvent::Kind>(kind);
        switch (e.kind) {
            case TapeEvent::Kind::Pointer: {
                const std::uint8_t phase = r.Byte();
                if (phase > static_cast<std::uint8_t>(EventSystem::PointerPhase::Up))
                    return bad("a pointer event has an unknown phase");
                e.phase = static_cast<EventSystem::PointerPhase>(phase);
                e.pointerId = static_cast<int>(r.Signed());
                // Braces evaluate left to right, so x is read before y; plain function arguments
                // would not promise that order.
                e.at = {r.Float(), r.Float()};
                break;
            }
            case TapeEvent::Kind::Command:
                e.command = r.Text();
                break;
            case TapeEvent::Kind::Pause:
                e.paused = r.Byte() != 0;
                break;
        }
    }
    // Reads past the end give zeros, which look like a valid pointer event, so the loop can finish
    // normally and the cut shows only here.
    if (r.failed()) return bad("an event is cut short");
    return true;
}

// `before` must be what the reader will have decoded just ahead of this frame. A frame equal to it
// and without events costs one byte, a zero.
void WriteFrame(ByteWriter& w, const TapeFrame& f, const TapeFrame& before) {
    const Input::FrameState& in = f.input;
    const Input::FrameState& was = before.input;
    std::uint32_t bits = 0;
    // Compared as bits, the way it is stored: even 0.0 against -0.0 counts as a change.
    if (std::bit_cast<std::uint32_t>(f.step) != std::bit_cast<std::uint32_t>(before.step)) bits |= StepBit;
    if (in.held != was.held || in.down != was.down || in.up != was.up) bits |= KeysBit;
    if (in.axes != was.axes) bits |= AxesBit;
    if (in.buttons != was.buttons) bits |= ButtonsBit;
    if (in.acceleration != was.acceleration) bits |= AccelerationBit;
    if (in.touches != was.touches) bits |= TouchesBit;
    if (f.screenWidth != before.screenWidth || f.screenHeight != before.screenHeight) bits |= ScreenBit;
    // Events belong to one frame, so they are written whenever there are some and not compared
    // with `before`.
    if (!f.events.empty()) bits |= EventsBit;
    w.Varint(bits);
    if (bits & StepBit) w.Float(f.step);
    if (bits & KeysBit) {
        w.Varint(Bits(in.held));
        w.Varint(Bits(in.down));
        w.Varint(Bits(in.up));
    }
    if (bits & AxesBit)
        for (float a : in.axes) w.Float(a);
    if (bits & ButtonsBit) w.Varint(Bits(in.buttons));
    if (bits & AccelerationBit)
        for (int i = 0; i < 3; ++i) w.Float(in.acceleration[i]);
    if (bits & TouchesBit) {
        w.Varint(in.touches.size());
        for (const Touch& t : in.touches) {
            w.Signed(t.fingerId);
            w.Float(t.position.x), w.Float(t.position.y);
            w.Float(t.deltaPosition.x), w.Float(t.deltaPosition.y);
            w.Byte(static_cast<std::uint8_t>(t.phase));
        }
    }
    if (bits & ScreenBit) {
        w.Varint(static_cast<std::uint64_t>(f.screenWidth));
        w.Varint(static_cast<std::uint64_t>(f.screenHeight));
    }
    if (bits & EventsBit) WriteEvents(w, f.events);
}

// `f` must come in as a copy of the frame before: parts whose bit is clear keep their values.
// Events alone start empty.
bool ReadFrame(ByteReader& r, TapeFrame& f, std::string* error) {
    auto bad = [&](const char* what) {
        *error = r.Damage(what);
        r.Fail();
        return false;
    };
    const std::uint64_t bits = r.Varint();
    // All eight known bits together make 255.
    if (bits >= 256) return bad("a frame has unknown parts");
    Input::FrameState& in = f.input;
    f.events.clear();
    if (bits & StepBit) {
        f.step = r.Float();
        // Phrased so that a NaN fails too; Damage then names the real cause in place of the range.
        if (!(f.step >= 0.0f && f.step <= 1.0f)) return bad("a frame step is out of range");
    }
    if (bits & KeysBit) {
        FromBits(r.Varint(), in.held);
        FromBits(r.Varint(), in.down);
        FromBits(r.Varint(), in.up);
    }
    if (bits & AxesBit)
        for (float& a : in.axes) a = r.Float();
    if (bits & ButtonsBit) FromBits(r.Varint(), in.buttons);
    if (bits & AccelerationBit)
        for (int i = 0; i < 3; ++i) in.acceleration[i] = r.Float();
    if (bits & TouchesBit) {
        // At least 18 bytes a touch: 1 for the finger, 16 for four floats, 1 for the phase.
        in.touches.resize(r.Count(18));
        for (Touch& t : in.touches) {
            t.fingerId = static_cast<int>(r.Signed());
            t.position = {r.Float(), r.Float()};
            t.deltaPosition = {r.Float(), r.Float()};
            const std::uint8_t phase = r.Byte();
            if (phase > static_cast<std::uint8_t>(TouchPhase::Ended))
                return bad("a touch has an unknown phase");
            t.phase = static_cast<TouchPhase>(phase);
        }
    }
    if (bits & ScreenBit) {
        const std::uint64_t w = r.Varint(), h = r.Varint();
        // Tested while still 64-bit, before the casts to int could wrap a huge value into range.
        if (w < 1 || h < 1 || w > 16384 || h > 16384) return bad("a screen size is out of range");
        f.screenWidth = static_cast<int>(w), f.screenHeight = static_cast<int>(h);
    }
    if ((bits & EventsBit) && !ReadEvents(r, f.events, error)) return false;
    if (r.failed()) return bad("a frame is cut short");
    return true;
}

// The tick of system_clock differs between standard libraries, so the file fixes nanoseconds.
std::int64_t Nanoseconds(const WallClock::Reading& reading) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(reading.utc.time_since_epoch()).count();
}

// `error` must not be null here, so DecodeTape passes its local `why` and not its own optional
// pointer.
std::optional<nlohmann::json> JsonObject(const std::string& text, const char* what, std::string* error) {
    std::string why;
    std::optional<nlohmann::json> value =
        ParseJson(text, JsonLimits{.maxBytes = 16u << 20, .maxDepth = 32}, &why);
    if (!value || !value->is_object()) {
        *error = std::string("its ") + what + " is not a JSON object" + (why.empty() ? "" : " (" + why + ")");
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<unsigned char> EncodeTape(const ReplayTape& tape) {
    ByteWriter body;
    body.Text(DumpJson(tape.header));
    body.Varint(tape.frames.size());
    // The first frame is written against a default TapeFrame, and DecodeTape starts from the same
    // one. Changing a default in TapeFrame or in its input state would therefore change what
    // existing tapes mean.
    TapeFrame before;
    for (const TapeFrame& f : tape.frames) {
        WriteFrame(body, f, before);
        before = f;
        before.events.clear();
    }
    WriteEvents(body, tape.trailing);
    body.Varint(tape.web.size());
    // DecodeTape refuses frame numbers that go down, so the answers must already be in frame
    // order.
    for (const TapeWebAnswer& a : tape.web) {
        body.Varint(static_cast<std::uint64_t>(a.frame));
        body.Text(a.url);
        body.Signed(a.status);
        body.Text(a.error);
        body.Text(a.body);
    }
    body.Varint(tape.clock.size());
    for (const WallClock::Reading& c : tape.clock) {
        body.Signed(Nanoseconds(c));
        body.Signed(c.offset.count());
    }
    body.Varint(tape.reachable.size());
    for (bool b : tape.reachable) body.Byte(b ? 1 : 0);
    body.Varint(tape.syncs.size());
    for (const TapeSync& s : tape.syncs) {
        body.Varint(static_cast<std::uint64_t>(s.frame));
        body.U32(s.hash);
    }
    body.Text(DumpJson(tape.result));
    return PackTapeBody(body.bytes);
}

// An empty result means failure; a real file has at least its prefix.
std::vector<unsigned char> PackTapeBody(const std::vector<unsigned char>& body) {
    // The limit DecodeTape applies, so no file is made that it would refuse for its body size.
    if (body.size() > MaxBodyBytes) return {};
    // compressBound gives room for the worst case; compress2 then stores the true length in
    // `packed`.
    uLongf packed = compressBound(static_cast<uLong>(body.size()));
    std::vector<unsigned char> pack(packed);
    if (compress2(pack.data(), &packed, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK) return {};
    pack.resize(packed);

    ByteWriter file;
    file.bytes.assign(std::begin(Magic), std::end(Magic));
    file.U32(ReplayTape::Version);
    file.U32(static_cast<std::uint32_t>(body.size()));
    file.U32(static_cast<std::uint32_t>(pack.size()));
    // Taken over the packed bytes, so damage can be found before unpacking.
    file.U32(static_cast<std::uint32_t>(crc32(0L, pack.data(), static_cast<uInt>(pack.size()))));
    file.bytes.insert(file.bytes.end(), pack.begin(), pack.end());
    return file.bytes;
}

std::optional<ReplayTape> DecodeTape(const std::vector<unsigned char>& bytes, std::string* error) {
    std::string why;
    auto fail = [&](const std::string& what) -> std::optional<ReplayTape> {
        if (error) *error = what;
        return std::nullopt;
    };
    // The length test comes first: it guards the memcmp and keeps the subtraction of PrefixBytes
    // below from wrapping.
    if (bytes.size() < PrefixBytes || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return fail("it is not a replay (no replay header)");
    ByteReader prefix(bytes.data() + sizeof Magic, PrefixBytes - sizeof Magic);
    const std::uint32_t version = prefix.U32(), rawSize = prefix.U32(), packSize = prefix.U32(),
                        crc = prefix.U32();
    // Judged before the sizes and checksum, so a tape of another version is reported as that and
    // not as damage.
    if (version != ReplayTape::Version)
        return fail("it is a replay of version " + std::to_string(version) + "; this game plays version " +
                    std::to_string(ReplayTape::Version));
    if (packSize != bytes.size() - PrefixBytes) return fail("it is cut short or has bytes past its end");
    const unsigned char* pack = bytes.data() + PrefixBytes;
    if (crc32(0L, pack, packSize) != crc) return fail("it is damaged (its checksum does not match)");
    // Must stay ahead of the allocation, which takes its size from the file.
    if (rawSize > MaxBodyBytes) return fail("it claims a body over 256 MiB");
    std::vector<unsigned char> body(rawSize);
    uLongf unpacked = rawSize;
    // A stream that unpacks to less than the buffer still returns Z_OK, so the length is compared
    // as well.
    if (uncompress(body.data(), &unpacked, pack, packSize) != Z_OK || unpacked != rawSize)
        return fail("it is damaged (its body does not unpack)");

    ByteReader r(body.data(), body.size());
    ReplayTape tape;
    const std::optional<nlohmann::json> header = JsonObject(r.Text(), "header", &why);
    if (!header) return fail(why);
    tape.header = *header;
    tape.frames.resize(r.Count(1));
    TapeFrame before;
    for (TapeFrame& f : tape.frames) {
        f = before;
        if (!ReadFrame(r, f, &why)) return fail("it is damaged (" + why + ")");
        before = f;
        before.events.clear();
    }
    if (!ReadEvents(r, tape.trailing, &why)) return fail("it is damaged (" + why + ")");
    // Five one-byte minimums: the frame, the status and three text lengths.
    tape.web.resize(r.Count(5));
    std::int64_t lastFrame = 0;
    for (TapeWebAnswer& a : tape.web) {
        a.frame = static_cast<std::int64_t>(r.Varint());
        a.url = r.Text();
        a.status = static_cast<long>(r.Signed());
        a.error = r.Text();
        a.body = r.Text();
        // Equal frames pass, as several answers can share one. A number above the signed range
        // turns negative in the cast and is refused here too.
        if (a.frame < lastFrame) return fail("it is damaged (web answers out of order)");
        lastFrame = a.frame;
    }
    tape.clock.resize(r.Count(2));
    for (WallClock::Reading& c : tape.clock) {
        c.utc = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(r.Signed())));
        c.offset = std::chrono::minutes(r.Signed());
    }
    tape.reachable.resize(r.Count(1));
    // vector<bool> hands out proxies, not bool references, hence the index.
    for (std::size_t i = 0; i < tape.reachable.size(); ++i) tape.reachable[i] = r.Byte() != 0;
    // At least 1 byte of frame number and 4 of hash.
    tape.syncs.resize(r.Count(5));
    for (TapeSync& s : tape.syncs) {
        s.frame = static_cast<std::int64_t>(r.Varint());
        s.hash = r.U32();
    }
    const std::string result = r.Text();
    // One check covers the reads since the trailing events. It precedes atEnd(), which a failure
    // makes true, and the parsing, so a cut tape is not reported as bad JSON.
    if (r.failed()) return fail("it is damaged (its body is cut short)");
    if (!r.atEnd()) return fail("it is damaged (bytes past the end of its body)");
    const std::optional<nlohmann::json> parsed = JsonObject(result, "result", &why);
    if (!parsed) return fail(why);
    tape.result = *parsed;
    return tape;
}

bool WriteTapeFile(const std::string& path, const ReplayTape& tape, std::string* error, bool durable) {
    const std::vector<unsigned char> bytes = EncodeTape(tape);
    // Covers a body over the limit as well as a zlib error; the file at `path` is not touched.
    if (bytes.empty()) {
        if (error) *error = "the recording could not be compressed";
        return false;
    }
    std::string why;
    if (!WriteFileAtomically(path, bytes, &why, durable)) {
        if (error) *error = why;
        return false;
    }
    return true;
}

std::optional<ReplayTape> ReadTapeFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "it cannot be opened";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure. Both tests come before the size is used to allocate the buffer.
    if (size < 0 || size > static_cast<std::streamoff>(MaxBodyBytes)) {
        if (error) *error = size < 0 ? "it cannot be read" : "it is over 256 MiB";
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "it cannot be read";
        return std::nullopt;
    }
    return DecodeTape(bytes, error);
}

// Hashes the raw float bits, 28 bytes a body, each call continuing from the last, so a tiny drift
// or another visiting order changes the input. Inactive objects are left out, and with no bodies
// the result is 0.
std::uint32_t PhysicsPoseHash(const Engine& engine) {
    uLong crc = crc32(0L, nullptr, 0);
    engine.VisitObjects([&](GameObject& o) {
        if (!o.activeInHierarchy() || !o.GetComponent<Rigidbody>()) return;
        const glm::vec3 p = o.transform().position();
        const glm::quat q = o.transform().rotation();
        const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        crc = crc32(crc, reinterpret_cast<const Bytef*>(values), sizeof values);
    });
    return static_cast<std::uint32_t>(crc);
}

}  // namespace hw
