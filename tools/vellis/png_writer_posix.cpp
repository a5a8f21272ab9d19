// PNG files written with zlib straight from the DIB's rows: no filter (pages
// are mostly flat colour, and deflate finds the repeats itself), compressed
// in pieces of up to a megabyte that several threads deflate at once. Each
// piece starts with the window of rows before it as its dictionary and ends
// on a byte boundary, so that the pieces joined are one deflate stream, as
// large as a serial compression would make it within a few bytes a piece.
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "base/unique_handle.h"
#include "tools/vellis/image_writers.h"
#include "tools/vellis/row_vectors.h"

namespace vellis::cli {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
constexpr std::size_t kLeastPieceBytes = std::size_t{128} << 10;
constexpr int kPiecesPerThread = 2;
constexpr std::size_t kWindowBytes = 32768;
// Rows handed to zlib at a time: a buffer that stays in the cache.
constexpr std::size_t kStepBytes = 64 * 1024;
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBigEndian32(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

bool WriteChunk(std::FILE* file, const char type[4], const std::string& data) {
    std::string head;
    PutBigEndian32(head, static_cast<uint32_t>(data.size()));
    head.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(data.data()), data.size());
    std::string tail;
    PutBigEndian32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
           std::fwrite(data.data(), 1, data.size(), file) == data.size() &&
           std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

// The zlib stream's two header bytes for a deflate stream with a 32 KB window.
std::string ZlibHeader(int level) {
    const unsigned cmf = 0x78;
    const unsigned flevel = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    unsigned flg = flevel << 6;
    flg += (31 - (cmf * 256 + flg) % 31) % 31;
    return std::string{static_cast<char>(cmf), static_cast<char>(flg)};
}

// zlib's Adler-32 of `data` carried on from `adler`, most of it in vectors.
uLong Checksum(uLong adler, const uint8_t* data, std::size_t size) {
    auto carried = static_cast<uint32_t>(adler);
    const std::size_t done = ChecksumInVectors(carried, data, size);
    return adler32_z(carried, data + done, size - done);
}

// One piece of the deflate stream: some rows, compressed, and their checksum.
struct Piece {
    bool ok = false;
    std::string deflated;
    uLong adler = 1;
    std::size_t raw_bytes = 0;
};

// A buffer that keeps its bytes for the next use, larger when asked.
struct Buffer {
    std::unique_ptr<uint8_t[]> bytes;
    std::size_t size = 0;

    // At least `wanted` bytes, the first `kept` as they were; new bytes are
    // not filled in.
    uint8_t* AtLeast(std::size_t wanted, std::size_t kept = 0) {
        if (wanted > size) {
            std::unique_ptr<uint8_t[]> larger(new uint8_t[wanted]);
            if (kept > 0) std::memcpy(larger.get(), bytes.get(), kept);
            bytes = std::move(larger);
            size = wanted;
        }
        return bytes.get();
    }
};

// What a thread keeps from one piece to the next: its buffers and the blocks
// zlib asks for (some 260 KB a stream, in the same sizes for every piece),
// so that only its first piece takes memory from the heap. Many threads
// growing and trimming their heaps piece after piece wait for one another,
// and thread starts wait for them, on the lock of the process's memory map.
class Workspace {
public:
    Buffer rows, history, output;

    // zlib's allocator: a block handed back is handed out again for the
    // same size.
    static voidpf Take(voidpf workspace, uInt items, uInt size) {
        std::vector<Block>& blocks = static_cast<Workspace*>(workspace)->blocks_;
        const std::size_t bytes = std::size_t{items} * size;
        for (Block& block : blocks) {
            if (!block.lent && block.size == bytes) {
                block.lent = true;
                return block.bytes.get();
            }
        }
        try {
            blocks.push_back({std::unique_ptr<uint8_t[]>(new uint8_t[bytes]), bytes, true});
        } catch (...) {
            return Z_NULL;
        }
        return blocks.back().bytes.get();
    }
    static void Give(voidpf workspace, voidpf address) {
        for (Block& block : static_cast<Workspace*>(workspace)->blocks_) {
            if (block.bytes.get() == address) block.lent = false;
        }
    }

private:
    struct Block {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t size;
        bool lent;
    };
    std::vector<Block> blocks_;
};

// Rows go to zlib a few at a time from a small buffer, each with its filter
// byte: zlib's compressed output does not depend on how its input is cut, so
// no piece-sized copy of the rows is made (nor the page faults of one). Its
// stored blocks (level 0) do follow the cuts: that level gets the piece whole.
class PieceCompressor {
public:
    PieceCompressor(const DibRows& picture, int level)
        : picture_(picture), level_(level), row_bytes_(1 + 3 * static_cast<std::size_t>(picture.width())) {}

    // Rows of each piece: at most a megabyte of them, and with several
    // threads a few pieces for each, so that a thread slowed by other work
    // takes fewer and all end together.
    int32_t RowsPerPiece(int32_t height, unsigned threads) const {
        const auto most = static_cast<int32_t>(std::max<std::size_t>(1, kPieceBytes / row_bytes_));
        if (threads <= 1) return most;
        const auto least = static_cast<int32_t>(std::max<std::size_t>(1, kLeastPieceBytes / row_bytes_));
        const int64_t pieces = int64_t{threads} * kPiecesPerThread;
        const auto shared = static_cast<int32_t>((height + pieces - 1) / pieces);
        return std::min(most, std::max(least, shared));
    }

    Piece Compress(int32_t first, int32_t count, bool last, Workspace& workspace) const {
        Piece piece;
        try {
            piece.ok = Deflate(first, count, last, workspace, piece);
        } catch (...) {
            piece.ok = false;
        }
        return piece;
    }

private:
    // Rows [first, first + count), each with its filter byte 0 (none) in front.
    void FillRows(int32_t first, int32_t count, uint8_t* out) const {
        for (int32_t i = 0; i < count; ++i, out += row_bytes_) {
            out[0] = 0;
            picture_.CopyRow(first + i, PixelOrder::Rgb, out + 1);
        }
    }

    // The window of rows before `first`, as the stream's dictionary.
    bool PrimeWithHistory(z_stream& stream, int32_t first, Buffer& buffer) const {
        const int32_t history =
            static_cast<int32_t>(std::min<std::size_t>(first, (kWindowBytes + row_bytes_ - 1) / row_bytes_));
        if (history == 0) return true;
        const std::size_t bytes = static_cast<std::size_t>(history) * row_bytes_;
        uint8_t* rows = buffer.AtLeast(bytes);
        FillRows(first - history, history, rows);
        const std::size_t window = std::min(bytes, kWindowBytes);
        return deflateSetDictionary(&stream, rows + bytes - window, static_cast<uInt>(window)) == Z_OK;
    }

    bool Deflate(int32_t first, int32_t count, bool last, Workspace& workspace, Piece& piece) const {
        z_stream stream{};
        stream.zalloc = Workspace::Take;
        stream.zfree = Workspace::Give;
        stream.opaque = &workspace;
        if (deflateInit2(&stream, level_, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
        struct End {
            z_stream& stream;
            ~End() { deflateEnd(&stream); }
        } end{stream};
        if (!PrimeWithHistory(stream, first, workspace.history)) return false;
        piece.raw_bytes = static_cast<std::size_t>(count) * row_bytes_;
        // Room for the piece as deflate's bound has it, not filled in: only
        // what is written is ever touched.
        Bytef* out = workspace.output.AtLeast(deflateBound(&stream, static_cast<uLong>(piece.raw_bytes)) + 64);
        std::size_t capacity = workspace.output.size;
        const int32_t rows_a_step =
            level_ == 0 ? count : std::max<int32_t>(1, static_cast<int32_t>(kStepBytes / row_bytes_));
        uint8_t* rows = workspace.rows.AtLeast(static_cast<std::size_t>(std::min(rows_a_step, count)) * row_bytes_);
        for (int32_t done = 0; done < count;) {
            const int32_t step = std::min(rows_a_step, count - done);
            FillRows(first + done, step, rows);
            done += step;
            const std::size_t bytes = static_cast<std::size_t>(step) * row_bytes_;
            piece.adler = Checksum(piece.adler, rows, bytes);
            stream.next_in = rows;
            stream.avail_in = static_cast<uInt>(bytes);
            const int flush = done < count ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            for (;;) {
                if (stream.total_out == capacity) {
                    out = workspace.output.AtLeast(2 * capacity, capacity);
                    capacity = workspace.output.size;
                }
                stream.next_out = out + stream.total_out;
                stream.avail_out = static_cast<uInt>(capacity - stream.total_out);
                const int result = deflate(&stream, flush);
                if (result == Z_STREAM_ERROR) return false;
                if (flush == Z_FINISH ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0) break;
            }
        }
        piece.deflated.assign(reinterpret_cast<const char*>(out), stream.total_out);
        return true;
    }

    const DibRows& picture_;
    int level_;
    std::size_t row_bytes_;
};

// Compresses the pieces on `threads` threads and hands them to `write` in
// order, after `begin` (which opens the output) once the threads are
// started; at most two pieces a thread wait to be written.
template <typename Begin, typename Write>
bool CompressInOrder(const PieceCompressor& compressor, int32_t height, unsigned threads, Begin begin, Write write) {
    const int32_t rows = compressor.RowsPerPiece(height, threads);
    const int32_t pieces = (height + rows - 1) / rows;
    auto compress = [&](int32_t index, Workspace& workspace) {
        const int32_t first = index * rows;
        return compressor.Compress(first, std::min(rows, height - first), index == pieces - 1, workspace);
    };
    auto in_turn = [&] {
        Workspace workspace;
        for (int32_t i = 0; i < pieces; ++i) {
            if (!write(compress(i, workspace))) return false;
        }
        return true;
    };
    if (threads <= 1 || pieces == 1) return begin() && in_turn();

    const auto window = static_cast<int32_t>(2 * threads);
    std::vector<std::optional<Piece>> slots(static_cast<std::size_t>(window));
    std::mutex mutex;
    std::condition_variable changed;
    int32_t next = 0, taken = 0;
    bool stop = false;
    auto work = [&] {
        Workspace workspace;
        for (;;) {
            int32_t index;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || next >= pieces || next < taken + window; });
                if (stop || next >= pieces) return;
                index = next++;
            }
            Piece piece = compress(index, workspace);
            std::lock_guard<std::mutex> lock(mutex);
            slots[static_cast<std::size_t>(index % window)] = std::move(piece);
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    try {
        for (unsigned i = 0; i < std::min<unsigned>(threads, static_cast<unsigned>(pieces)); ++i) {
            workers.emplace_back(work);
        }
    } catch (...) {
        // Fewer threads than asked (the system's refusal or no memory for a
        // thread's state): those started do the work.
    }
    if (workers.empty()) return begin() && in_turn();
    bool ok = begin();
    for (int32_t i = 0; i < pieces && ok; ++i) {
        Piece piece;
        {
            std::unique_lock<std::mutex> lock(mutex);
            std::optional<Piece>& slot = slots[static_cast<std::size_t>(i % window)];
            changed.wait(lock, [&] { return slot.has_value(); });
            piece = std::move(*slot);
            slot.reset();
            ++taken;
            changed.notify_all();
        }
        ok = write(std::move(piece));
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        stop = true;
        changed.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    return ok;
}

bool WriteHead(std::FILE* file, const DibRows& picture) {
    if (std::fwrite(kSignature, 1, sizeof kSignature, file) != sizeof kSignature) return false;
    std::string header;
    PutBigEndian32(header, static_cast<uint32_t>(picture.width()));
    PutBigEndian32(header, static_cast<uint32_t>(picture.height()));
    header += std::string{8, 2, 0, 0, 0};  // 8 bits, RGB, deflate, adaptive filtering, no interlace
    return WriteChunk(file, "IHDR", header);
}

bool WriteStream(OutputStream& output, const DibRows& picture, const ImageSettings& settings) {
    const int level = std::clamp(settings.png_compression, 0, 9);
    uLong adler = adler32(0, nullptr, 0);
    bool first = true;
    std::FILE* file = nullptr;
    auto begin = [&] {
        file = output.Open();
        if (file == nullptr) return false;
        std::setvbuf(file, nullptr, _IOFBF, 1 << 20);
        return WriteHead(file, picture);
    };
    const PieceCompressor compressor(picture, level);
    const bool written = CompressInOrder(compressor, picture.height(), settings.threads, begin, [&](Piece piece) {
        if (!piece.ok) return false;
        adler = adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.raw_bytes));
        if (first) piece.deflated.insert(0, ZlibHeader(level));
        first = false;
        return WriteChunk(file, "IDAT", piece.deflated);
    });
    if (!written) return false;
    std::string trailer;
    PutBigEndian32(trailer, static_cast<uint32_t>(adler));
    return WriteChunk(file, "IDAT", trailer) && WriteChunk(file, "IEND", std::string());
}

}  // namespace

bool WritePng(const DibRows& picture, const ImageSettings& settings, OutputStream& output, std::string& error) {
    try {
        return WriteStream(output, picture, settings);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
}

}  // namespace vellis::cli
