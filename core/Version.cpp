// The engine version, for the start-up banner.
namespace orvex { const char* engineVersion() { return "0.1"; } }
