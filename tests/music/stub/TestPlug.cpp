// A stand-in npmod32 for the ModPlayer tests: it plays nothing and writes every call it
// receives into a log that TestPlug_Log hands out. Variants leave out one entry point
// (TESTPLUG_OMIT_<name>) or return no player (TESTPLUG_NULL_PLAYER).
//
// Built against the engine's interface header, so that each entry point has exactly the
// type the engine calls it through. Plain C data only: a library with C++ statics may be kept
// mapped after dlclose, and the tests check that a refused library is really unloaded.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "music/ModPlugInterface.h"

#define TESTPLUG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

char logText[8192];
char lastFile[256];
int playerToken;

void note(const char* entry) {
    std::strncat(logText, entry, sizeof(logText) - std::strlen(logText) - 1);
    std::strncat(logText, ";", sizeof(logText) - std::strlen(logText) - 1);
}

void noteWith(const char* entry, const char* argument) {
    char line[512];
    std::snprintf(line, sizeof(line), "%s(%s)", entry, argument ? argument : "null");
    note(line);
}

const char* playerText(const NpmodPlayer* player) {
    return static_cast<const void*>(player) == &playerToken ? "player" : "other";
}

}  // namespace

TESTPLUG_EXPORT const char* TestPlug_Log() { return logText; }
TESTPLUG_EXPORT void TestPlug_ClearLog() { logText[0] = '\0'; }

#ifndef TESTPLUG_OMIT_ModPlug_CreateEx
TESTPLUG_EXPORT NpmodPlayer* ModPlug_CreateEx(const char* params) {
    noteWith("CreateEx", params);
    lastFile[0] = '\0';
#ifdef TESTPLUG_NULL_PLAYER
    return nullptr;
#else
    return reinterpret_cast<NpmodPlayer*>(&playerToken);
#endif
}
#endif

#ifndef TESTPLUG_OMIT_ModPlug_Destroy
TESTPLUG_EXPORT void ModPlug_Destroy(NpmodPlayer* player) {
    noteWith("Destroy", playerText(player));
}
#endif

#ifndef TESTPLUG_OMIT_ModPlug_SetWindow
TESTPLUG_EXPORT void ModPlug_SetWindow(NpmodPlayer* player, void* window) {
    char argument[64];
    std::snprintf(argument, sizeof(argument), "%s,%s", playerText(player),
                  window ? "window" : "null");
    noteWith("SetWindow", argument);
}
#endif

// Files whose names contain "missing" do not load; a loaded "refused" file does not play.
#ifndef TESTPLUG_OMIT_ModPlug_Load
TESTPLUG_EXPORT int ModPlug_Load(NpmodPlayer* player, const char* fileName) {
    noteWith("Load", fileName);
    if (!fileName || std::strstr(fileName, "missing")) return 0;
    std::snprintf(lastFile, sizeof(lastFile), "%s", fileName);
    return 1;
}
#endif

#ifndef TESTPLUG_OMIT_ModPlug_Play
TESTPLUG_EXPORT int ModPlug_Play(NpmodPlayer* player) {
    noteWith("Play", playerText(player));
    return std::strstr(lastFile, "refused") ? 0 : 1;
}
#endif

#ifndef TESTPLUG_OMIT_ModPlug_Stop
TESTPLUG_EXPORT void ModPlug_Stop(NpmodPlayer* player) { noteWith("Stop", playerText(player)); }
#endif

#ifndef TESTPLUG_OMIT_ModPlug_SetCurrentPosition
TESTPLUG_EXPORT void ModPlug_SetCurrentPosition(NpmodPlayer* player, std::int32_t position) {
    char argument[64];
    std::snprintf(argument, sizeof(argument), "%s,%d", playerText(player),
                  static_cast<int>(position));
    noteWith("SetCurrentPosition", argument);
}
#endif
