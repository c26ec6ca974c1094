// Taking a file's stamp on Windows. NTFS keeps a change time, but FAT and
// exFAT, common on the removable drives games are copied to, do not, and the
// write time can be set back: no stamp is trusted, and the window compares
// the file's bytes (at most kSnapshotByteLimit of them) at every look.
#include "settings/FileStamp.h"

namespace sorvane::settings {

FileStamp TakeStamp(int /*fd*/, std::int64_t /*settleSeconds*/) { return FileStamp{}; }

}  // namespace sorvane::settings
