// The last word before a save replaces its file: asked once the new contents
// are complete and on disk, right before the rename, so that a caller can
// look at the file once more and hold the save back when another program
// changed it meanwhile.
#pragma once

namespace sorvane::settings {

class ReplaceCheck {
public:
    /// True lets the new file replace the old one; false drops the new file
    /// and leaves the old one as it is. Must not touch the file being saved.
    virtual bool MayReplace() = 0;

protected:
    ~ReplaceCheck() = default;
};

}  // namespace sorvane::settings
