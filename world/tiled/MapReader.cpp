/*
 * Picks the parser from the first meaningful byte of the file and turns whatever happens below
 * into one MapReading. readMap lets a ReadSession fill reading.map in place, while failures thrown
 * at any depth unwind to its handlers and become the error line.
 */
#include "world/tiled/MapReader.h"

#include <exception>
#include <new>

#include "world/tiled/Formats.h"
#include "world/tiled/ReadSession.h"

namespace orvex::tiled {

Syntax syntaxOf(const std::string& bytes, const Where& where) {
    // Steps over the three-byte UTF-8 mark, which would otherwise hide the opening '<' or '{'.
    std::size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r'))
        ++i;
    if (i < bytes.size() && bytes[i] == '<') return Syntax::Xml;
    if (i < bytes.size() && bytes[i] == '{') return Syntax::Json;
    fail(where,
         i == bytes.size() ? "empty, not a Tiled file" : "neither XML nor JSON, not a Tiled file");
}

MapReading readMap(const std::string& path) {
    MapReading reading;
    try {
        ReadSession session(&reading.map);
        const std::string bytes = session.readMapFile(path);
        if (syntaxOf(bytes, {path, ""}) == Syntax::Xml)
            readXmlMap(session, path, bytes);
        else
            readJsonMap(session, path, bytes);
    } catch (const ReadFailure& failure) {
        reading.error = failure.line;
    } catch (const std::bad_alloc&) {
        reading.error = path + ": out of memory while reading the map";
    } catch (const std::exception& e) {
        // Nothing below should throw anything else; should it, the caller still gets a line.
        reading.error = path + ": cannot be read: " + e.what();
    }
    // A failure can leave the map half filled, so it is swapped for an empty one.
    if (!reading.ok()) reading.map = Map{};
    return reading;
}

}  // namespace orvex::tiled
