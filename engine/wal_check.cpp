#include "engine/wal_check.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace hw {
namespace {

// The file formats, as SQLite documents them: a WAL is a 32-byte header and frames of a 24-byte
// header and one page; its index (the -shm file) opens with two copies of a 48-byte header in the
// host's byte order, followed by the checkpoint record.
constexpr std::size_t WalHeaderBytes = 32;
constexpr std::size_t FrameHeaderBytes = 24;
constexpr std::uint32_t WalMagic = 0x377f0682;  // the low bit set: checksums in big-endian order
constexpr std::uint32_t WalVersion = 3007000;
constexpr std::size_t IndexHeaderBytes = 48;
constexpr std::size_t IndexBackfillOffset = 96;

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t LittleEndian(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t Native(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// SQLite's running checksum over 8-byte steps, its words read in the given order.
struct Checksum {
    std::uint32_t s1 = 0, s2 = 0;
    void Add(const unsigned char* data, std::size_t bytes, std::uint32_t (*word)(const unsigned char*)) {
        for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
            s1 += word(data + i) + s2;
            s2 += word(data + i + 4) + s1;
        }
    }
};

struct IndexHeader {
    std::uint32_t listedFrames = 0;  // frames up to the last commit
    std::uint32_t backfilled = 0;    // of them, frames already copied into the main file
    std::array<unsigned char, 8> salts{};
};

// The index header, when both copies agree and their checksum holds.
std::optional<IndexHeader> ReadIndex(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, IndexBackfillOffset + 4> bytes{};
    if (!in.read(reinterpret_cast<char*>(bytes.data()), bytes.size())) return std::nullopt;
    const unsigned char* h = bytes.data();
    if (std::memcmp(h, h + IndexHeaderBytes, IndexHeaderBytes) != 0) return std::nullopt;
    if (Native(h) != WalVersion || h[12] != 1) return std::nullopt;
    Checksum sum;
    sum.Add(h, 40, Native);
    if (sum.s1 != Native(h + 40) || sum.s2 != Native(h + 44)) return std::nullopt;
    IndexHeader index;
    index.listedFrames = Native(h + 16);
    index.backfilled = Native(bytes.data() + IndexBackfillOffset);
    std::memcpy(index.salts.data(), h + 32, 8);
    return index;
}

struct LogContents {
    bool headerSound = false;
    std::array<unsigned char, 8> salts{};
    std::uint32_t committedFrames = 0;  // frames up to the last intact commit, as recovery finds them
};

LogContents ReadLog(const std::string& path) {
    LogContents log;
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, WalHeaderBytes> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return log;
    const std::uint32_t magic = BigEndian(h.data());
    const std::uint32_t pageSize = BigEndian(h.data() + 8);
    if ((magic & ~1u) != WalMagic || BigEndian(h.data() + 4) != WalVersion) return log;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return log;
    auto word = (magic & 1u) ? BigEndian : LittleEndian;
    Checksum sum;
    sum.Add(h.data(), 24, word);
    if (sum.s1 != BigEndian(h.data() + 24) || sum.s2 != BigEndian(h.data() + 28)) return log;
    log.headerSound = true;
    std::memcpy(log.salts.data(), h.data() + 16, 8);

    std::vector<unsigned char> frame(FrameHeaderBytes + pageSize);
    for (std::uint32_t n = 1; in.read(reinterpret_cast<char*>(frame.data()), frame.size()); ++n) {
        if (std::memcmp(frame.data() + 8, log.salts.data(), 8) != 0 || BigEndian(frame.data()) == 0) break;
        Checksum next = sum;
        next.Add(frame.data(), 8, word);
        next.Add(frame.data() + FrameHeaderBytes, pageSize, word);
        if (next.s1 != BigEndian(frame.data() + 16) || next.s2 != BigEndian(frame.data() + 20)) break;
        sum = next;
        if (BigEndian(frame.data() + 4) != 0) log.committedFrames = n;
    }
    return log;
}

}  // namespace

std::string FindWriteAheadLogLoss(const std::string& path) {
    const std::string walPath = path + "-wal";
    std::error_code ec;
    const bool walExists = std::filesystem::exists(walPath, ec);
    const auto walSize = walExists ? std::filesystem::file_size(walPath, ec) : 0;
    const std::optional<IndexHeader> index = ReadIndex(path + "-shm");
    const bool listsUnsaved = index && index->listedFrames > index->backfilled;
    const std::string listed = listsUnsaved ? std::to_string(index->listedFrames - index->backfilled) : "";
    const std::string lost = "; the changes not yet in the main file are lost";

    if (!walExists || walSize == 0) {
        if (!listsUnsaved) return "";
        return "its write-ahead log " + walPath + " is " + (walExists ? "empty" : "missing") +
               ", though its index lists " + listed + " frame(s) not yet in the main file" + lost;
    }
    const LogContents log = ReadLog(walPath);
    if (!log.headerSound) {
        // A log too short for one frame holds no commit; anything longer was written by SQLite.
        if (walSize < WalHeaderBytes + FrameHeaderBytes + 512 && !listsUnsaved) return "";
        return "its write-ahead log " + walPath + " has a damaged header, so all " + std::to_string(walSize) +
               " bytes of it are ignored" + lost;
    }
    if (!listsUnsaved) return "";
    if (log.salts != index->salts)
        return "its write-ahead log " + walPath + " does not match its index, which lists " + listed +
               " frame(s) not yet in the main file" + lost;
    if (log.committedFrames < index->listedFrames)
        return "its write-ahead log " + walPath + " holds " + std::to_string(log.committedFrames) +
               " intact frame(s) of the " + std::to_string(index->listedFrames) +
               " its index lists; the changes after frame " + std::to_string(log.committedFrames) +
               " are lost";
    return "";
}

}  // namespace hw
