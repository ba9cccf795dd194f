// orvex_assetgen: draws the demo's bitmaps, composes its tune, synthesises its sound
// effects and makes Skylark's Tiled map, the same bytes on every run.
//   orvex_assetgen <output-folder> [--contact-sheet <file.png>]
#include <filesystem>
#include <iostream>
#include <string>

#include "AssetSet.h"
#include "ContactSheet.h"
#include "PngWriter.h"

int main(int argc, char** argv) {
    using namespace orvex::assetgen;
    std::string folder, contactSheet;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // As the last argument the option has no value, so it fails this test and, starting with a
        // dash, ends in the usage branch.
        if (arg == "--contact-sheet" && i + 1 < argc) {
            contactSheet = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && folder.empty()) {
            folder = arg;
        } else {
            // A second folder, an empty argument or an unknown option lands here. Clearing the
            // name makes the check below print the usage, and stopping keeps a later argument from
            // filling it again.
            folder.clear();
            break;
        }
    }
    if (folder.empty()) {
        std::cerr << "usage: orvex_assetgen <output-folder> [--contact-sheet <file.png>]"
                  << std::endl;
        return 2;
    }
    std::error_code error;
    // A folder that already exists is no error, and missing parents are made too.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "orvex_assetgen: cannot create " << folder << ": " << error.message()
                  << std::endl;
        return 1;
    }
    const AssetSet assets = generateAssets();
    std::string failed = writeAssets(assets, folder);
    if (!failed.empty()) {
        std::cerr << "orvex_assetgen: cannot write " << failed << std::endl;
        return 1;
    }
    // The sheet is built only when asked for, and after the assets, so its failure leaves them
    // written.
    if (!contactSheet.empty() && !writePng(contactSheet, makeContactSheet(assets))) {
        std::cerr << "orvex_assetgen: cannot write " << contactSheet << std::endl;
        return 1;
    }
    return 0;
}
