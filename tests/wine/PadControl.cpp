// Commands for the pad host, appended to its control file one line at a time.
#include "tests/wine/PadControl.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Turns pad actions into text lines appended to the control file. The constructor settles the path
// once; while it is empty, Send writes nothing and returns false. Every command goes through Send,
// which opens and closes the file each time, but only Attach reports a failed write to its caller.
PadControl::PadControl() {
    const char* control = std::getenv("SORVANE_PAD_CONTROL");
    if (control == nullptr || *control == '\0') return;
    path_ = control;
    if (path_[0] == '/') path_ = "Z:" + path_;
}

int PadControl::Attach(const std::string& description) {
    if (!Ready()) return -1;
    int attached = 0;
    std::ifstream file(path_, std::ios::binary);
    // Unplug lines don't lower the count, so after two attach lines the new pad is number 2, even
    // if one was pulled out.
    for (std::string line; std::getline(file, line);)
        if (line.rfind("attach ", 0) == 0) ++attached;
    return Send("attach " + description) ? attached : -1;
}

void PadControl::Button(int pad, int button, bool down) {
    std::ostringstream line;
    line << (down ? "press " : "release ") << pad << ' ' << button;
    Send(line.str());
}

void PadControl::Axis(int pad, int axis, int value) {
    std::ostringstream line;
    line << "axis " << pad << ' ' << axis << ' ' << value;
    Send(line.str());
}

void PadControl::Unplug(int pad) { Send("unplug " + std::to_string(pad)); }

void PadControl::UnplugUnoffered(int pad) { Send("unplug " + std::to_string(pad) + " unoffered"); }

bool PadControl::Send(const std::string& line) const {
    if (!Ready()) return false;
    // The host reads whole lines only, so a line is written in one piece.
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    if (file == nullptr) return false;
    const std::string whole = line + "\n";
    const bool written = std::fwrite(whole.data(), 1, whole.size(), file) == whole.size();
    // fclose comes first so that the file is closed even after a short write; its final flush can
    // fail too.
    return std::fclose(file) == 0 && written;
}
