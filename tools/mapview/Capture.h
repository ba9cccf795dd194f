// The one picture the headless driver captures, delivered under the name asked for. The
// driver names its captures by flip (frame-000001.png) in a folder of its choosing, so
// the capture goes to a fresh folder beside the file asked for, on the same file system,
// and is renamed from there: no other file is ever touched.
#pragma once

#include <string>

namespace mapview {

class Capture {
public:
    // Makes the folder beside out; ok() tells whether it could.
    explicit Capture(const std::string& out);
    // Removes the folder and whatever is left in it.
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool ok() const { return !folder.empty(); }
    // Sets what the headless driver reads when it opens: capture the first flip, here.
    void prepareDriver() const;
    // Moves the captured picture to out; false with the reason in *error.
    bool deliver(std::string* error) const;
    // Why the folder could not be made.
    const std::string& failure() const { return reason; }

private:
    std::string out, folder, reason;
};

}  // namespace mapview
