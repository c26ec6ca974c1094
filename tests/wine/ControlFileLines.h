// The lines the tests append to the pad control file (SORVANE_PAD_CONTROL),
// as the libraries preloaded into Wine's driver follow it: each look hands
// over the whole lines added since the last one, a partial line once its end
// has come.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

class ControlFileLines {
public:
    explicit ControlFileLines(std::string path) : path_(std::move(path)) {}

    /// Calls `each(line)` (without its newline) for every whole line appended
    /// since the last call; nothing when the file cannot be opened yet.
    template <class Each>
    void Take(Each&& each) {
        std::ifstream file(path_, std::ios::binary);
        if (!file) return;
        file.seekg(offset_);
        std::string chunk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        offset_ += static_cast<std::streamoff>(chunk.size());
        pending_ += chunk;
        for (auto eol = pending_.find('\n'); eol != std::string::npos; eol = pending_.find('\n')) {
            each(pending_.substr(0, eol));
            pending_.erase(0, eol + 1);
        }
    }

private:
    std::string path_;
    std::streamoff offset_ = 0;
    std::string pending_;
};
