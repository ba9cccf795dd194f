/*
 * Unpacks one layer's compressed bytes into a string sized from the expected length, so the output
 * buffer never grows with the input. decompress picks the routine by compression kind: zlib and
 * gzip share one inflate routine, zstd has its own streaming loop. Both give the decoder one byte
 * more than expected and accept only a result of exactly the expected length. On failure they
 * write a reason and may leave partial output in *bytes, so a caller may use it only after true.
 */
#include "world/tiled/Decompression.h"

#include <zlib.h>
#include <zstd.h>

#include <climits>

namespace orvex::tiled {

namespace {

// The largest window a zstd frame may ask for: layer data never needs more than the
// reader's largest layer (16 MiB), and the window is memory the decoder allocates.
constexpr int kZstdWindowLog = 24;

// produced stops at expected + 1 because the buffers end there, so the first message cannot give
// the full length: with 64 expected, data of 5000 bytes is reported as more than 64, while 60 is
// named exactly.
std::string sizeReason(const char* format, std::size_t produced, std::size_t expected) {
    if (produced > expected)
        return std::string(format) + " data unpacks to more than the " + std::to_string(expected) +
               " bytes the layer needs";
    return std::string(format) + " data unpacks to " + std::to_string(produced) +
           " bytes, not the " + std::to_string(expected) + " the layer needs";
}

bool inflateBounded(const std::string& packed, bool gzip, std::size_t expected, std::string* bytes,
                    std::string* reason) {
    const char* format = gzip ? "gzip" : "zlib";
    // avail_in is a uInt, so a longer size would be cut by the cast below.
    if (packed.size() > UINT_MAX) {
        *reason = std::string(format) + " data is too long";
        return false;
    }
    z_stream stream{};
    // 15 is zlib's largest window; adding 16 makes inflate expect a gzip header and trailer
    // instead of zlib's.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        *reason = std::string(format) + " cannot start: out of memory";
        return false;
    }
    // One byte of room past the expected size tells "too much" from "exactly enough".
    bytes->assign(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(&(*bytes)[0]);
    stream.avail_out = uInt(bytes->size());
    int status = Z_OK;
    while (status == Z_OK) status = inflate(&stream, Z_FINISH);
    const std::size_t produced = bytes->size() - stream.avail_out;
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        bytes->resize(produced);
        if (produced == expected) return true;
        *reason = sizeReason(format, produced, expected);
        return false;
    }
    // A full buffer means the stream had more to give; with room left, the input ran out first, as
    // it does for empty input.
    if (status == Z_BUF_ERROR && stream.avail_out == 0) {
        *reason = sizeReason(format, produced, expected);
    } else if (status == Z_BUF_ERROR) {
        *reason = std::string(format) + " data is cut short";
    } else if (status == Z_MEM_ERROR) {
        *reason = std::string(format) + " data needs more memory than there is";
    } else {
        *reason =
            std::string(format) + " data is damaged" + (message.empty() ? "" : ": " + message);
    }
    return false;
}

bool unzstdBounded(const std::string& packed, std::size_t expected, std::string* bytes,
                   std::string* reason) {
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context) {
        *reason = "zstd cannot start: out of memory";
        return false;
    }
    ZSTD_DCtx_setParameter(context, ZSTD_d_windowLogMax, kZstdWindowLog);
    bytes->assign(expected + 1, '\0');
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    ZSTD_outBuffer out{&(*bytes)[0], bytes->size(), 0};
    bool ok = false;
    for (;;) {
        const std::size_t before = in.pos + out.pos;
        const std::size_t result = ZSTD_decompressStream(context, &out, &in);
        if (ZSTD_isError(result)) {
            *reason = std::string("zstd data is damaged: ") + ZSTD_getErrorName(result);
            break;
        }
        // Ends the loop once the spare byte is filled: a full buffer with input left over could
        // make no progress and meet none of the exits below.
        if (out.pos > expected) {
            *reason = sizeReason("zstd", out.pos, expected);
            break;
        }
        if (result == 0) {
            ok = out.pos == expected;
            if (!ok) *reason = sizeReason("zstd", out.pos, expected);
            break;
        }
        // The input is used up and the call moved neither position, so the frame cannot end. A
        // call without new input is still worth making, as the decoder may hold output to flush.
        if (in.pos == in.size && in.pos + out.pos == before) {
            *reason = "zstd data is cut short";
            break;
        }
    }
    ZSTD_freeDCtx(context);
    if (ok) bytes->resize(expected);
    return ok;
}

}  // namespace

bool decompress(const std::string& packed, Compression compression, std::size_t expectedBytes,
                std::string* bytes, std::string* reason) {
    switch (compression) {
        case Compression::Zlib:
            return inflateBounded(packed, false, expectedBytes, bytes, reason);
        case Compression::Gzip:
            return inflateBounded(packed, true, expectedBytes, bytes, reason);
        case Compression::Zstd:
            return unzstdBounded(packed, expectedBytes, bytes, reason);
        case Compression::None:
            break;
    }
    *bytes = packed;
    return true;
}

}  // namespace orvex::tiled
