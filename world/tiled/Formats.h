/// @file
/// The two forms a Tiled file comes in, XML (.tmx, .tsx, .tx) and JSON (.tmj, .tsj, .tj),
/// each parsed into the map model through the shared reading session.
#pragma once

#include <string>

#include "world/tiled/ReadSession.h"

namespace orvex::tiled {

/// Which form a file's bytes are in.
enum class Syntax { Xml, Json };

/// Told by the first character after any byte-order mark and whitespace: '<' for XML,
/// '{' for JSON. Fails at `where` for anything else.
Syntax syntaxOf(const std::string& bytes, const Where& where);

/// Parses a map file into session.map.
void readXmlMap(ReadSession& session, const std::string& path, const std::string& bytes);
/// Parses a tileset file (firstGid left at 1: the map gives it).
Tileset readXmlTileset(ReadSession& session, const std::string& path, const std::string& bytes);
/// Parses a template file.
Template readXmlTemplate(ReadSession& session, const std::string& path, const std::string& bytes);

/// Parses a map file into session.map.
void readJsonMap(ReadSession& session, const std::string& path, const std::string& bytes);
/// Parses a tileset file (firstGid left at 1: the map gives it).
Tileset readJsonTileset(ReadSession& session, const std::string& path, const std::string& bytes);
/// Parses a template file.
Template readJsonTemplate(ReadSession& session, const std::string& path, const std::string& bytes);

}  // namespace orvex::tiled
