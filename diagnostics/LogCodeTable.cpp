// The diagnostic code table. The messages are written here as UTF-8 and
// converted to CP932 once, on first use, so that the records carry the same
// bytes the rest of the tool stores.
#include "diagnostics/LogCodeTable.h"

#include "diagnostics/InputLogCodes.h"
#include "platform/codepage/Cp932Text.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// Maps a diagnostic code to its severity, argument kind and message. The rows are compile-time
// constants in UTF-8; the first lookup builds one static ConvertedTable, which converts the
// messages and pairs each with its row by index. FindLogCode walks that table through the span
// LogCodeTable returns, so a lookup for any code may trigger the conversion. The last row is a
// sentinel: it stops the search and doubles as the answer for a code no row holds, so callers get
// a usable entry and tell the two cases apart by its code.
struct SourceRow {
    // Should differ from row to row: the search stops at the first match, so a second row with the
    // same code would never be found. Numeric order is not needed; the 0x100001 block stands
    // before 0x40001.
    uint32_t code;
    LogSeverity severity;
    // Must agree with the conversions in the message, because AppendMessage picks the type it
    // passes to the formatter from this value alone. "  Width [%d]" goes with LogArgumentInt32;
    // with LogArgumentText the same %d would be handed a pointer.
    LogArgumentKind argumentKind;
    // A printf format when the row takes an argument. With LogArgumentNone the text is appended
    // unformatted, so a percent sign there would appear as written.
    std::string_view utf8Message;
};

// Searched from the top. The input-device rows come last, directly before the
// terminator; the terminator ends every search.
// clang-format off
constexpr SourceRow kSourceRows[] = {
    // Window and main loop.
    {0x10001, LogSeverityError, LogArgumentNone, "ウィンドウクラスの登録に失敗しました。"},
    {0x10002, LogSeverityError, LogArgumentNone, "ウィンドウの作成に失敗しました。"},
    {0x10003, LogSeverityInformation, LogArgumentNone, "メインループを開始します。"},
    // Direct3D.
    {0x20000, LogSeverityError, LogArgumentNone, "Direct3Dインスタンスの初期化に失敗しました。"},
    {0x20001, LogSeverityError, LogArgumentNone, "Direct3Dデバイスの作成に失敗しました。"},
    {0x20002, LogSeverityWarning, LogArgumentNone, "Direct3Dインスタンスは、既に解放されています。"},
    {0x20003, LogSeverityWarning, LogArgumentNone, "Direct3Dデバイスは、既に解放されています。"},
    {0x20100, LogSeverityInformation, LogArgumentNone, "Direct3Dインスタンスの初期化に成功しました。"},
    {0x20101, LogSeverityInformation, LogArgumentNone, "Direct3Dデバイスの作成に成功しました。"},
    {0x20102, LogSeverityInformation, LogArgumentNone, "ハードウェアアクセラレーションレイヤーモード(HAL)"},
    {0x20103, LogSeverityInformation, LogArgumentNone, "ソフトウェアモード(SW)"},
    {0x20104, LogSeverityInformation, LogArgumentNone, "頂点ハードウェア処理モード"},
    {0x20105, LogSeverityInformation, LogArgumentNone, "頂点ソフトウェア処理モード"},
    // Images and vertex data.
    {0x30000, LogSeverityError, LogArgumentNone, "画像ファイルの読込に失敗しました。"},
    {0x30001, LogSeverityError, LogArgumentNone, "デバイスがサポートしていない画像です。"},
    {0x30002, LogSeverityError, LogArgumentNone, "画像を読み込むだけのビデオメモリが足りません。"},
    {0x30003, LogSeverityError, LogArgumentNone, "関数の呼び出し方法が不正です。"},
    {0x30004, LogSeverityError, LogArgumentNone, "引数データが不正です。"},
    {0x30005, LogSeverityError, LogArgumentNone, "画像を読み込むだけのメインメモリが足りません。"},
    {0x30006, LogSeverityError, LogArgumentNone, "指定された画像IDが確保された範囲外です。"},
    {0x30007, LogSeverityError, LogArgumentNone, "画像データが読み込まれていません。"},
    {0x30008, LogSeverityError, LogArgumentNone, "確保された領域を超えています。"},
    {0x30009, LogSeverityError, LogArgumentNone, "画像管理領域を確保するだけのメインメモリが足りません。"},
    {0x3000A, LogSeverityError, LogArgumentNone, "頂点データ管理確保するだけのメモリが足りません。"},
    {0x30100, LogSeverityInformation, LogArgumentText, "画像ファイル[%s]の読込に成功しました。"},
    {0x30101, LogSeverityInformation, LogArgumentInt32, "  Width [%d]"},
    {0x30102, LogSeverityInformation, LogArgumentInt32, "  Height[%d]"},
    {0x30103, LogSeverityInformation, LogArgumentInt32, "  VRAM  [%d]Bytes"},
    {0x30104, LogSeverityInformation, LogArgumentInt32, "画像管理領域[%d]を確保しました。"},
    {0x30105, LogSeverityInformation, LogArgumentInt32, "頂点データ管理領域[%d]を確保しました。"},
    // Frames, meshes and textures.
    {0x100001, LogSeverityError, LogArgumentNone, "新たにフレーム情報を作成するだけのメモリが足りません。"},
    {0x100002, LogSeverityError, LogArgumentNone, "新たにフレーム定義名を作成するだけのメモリが足りません。"},
    {0x100003, LogSeverityError, LogArgumentNone, "新たにメッシュコンテナを作成するだけのメモリが足りません。"},
    {0x100004, LogSeverityError, LogArgumentNone, "新たにメッシュコンテナ定義名を作成するだけのメモリが足りません。"},
    {0x100005, LogSeverityError, LogArgumentNone, "法線情報の追加に失敗しました。"},
    {0x100006, LogSeverityError, LogArgumentNone, "patch meshesに対応していません。"},
    {0x100007, LogSeverityError, LogArgumentNone, "FVFが記述されていないメッシュは読み込めません。"},
    {0x100008, LogSeverityError, LogArgumentText, "テクスチャファイル[%s]の読込に失敗しました。"},
    {0x100101, LogSeverityInformation, LogArgumentNone, "新たにフレーム情報の作成に成功しました。"},
    {0x100108, LogSeverityInformation, LogArgumentText, "テクスチャファイル[%s]の読込に成功しました。"},
    {0x100109, LogSeverityInformation, LogArgumentNone, "スキン情報がありませんでした。"},
    {0x10010A, LogSeverityInformation, LogArgumentNone, "マテリアル情報がありませんでした。"},
    // 3-D objects.
    {0x40001, LogSeverityError, LogArgumentNone, "初期化が完了していません。"},
    {0x40002, LogSeverityError, LogArgumentNone, "3Dオブジェクトの領域確保に失敗しました。"},
    {0x40003, LogSeverityError, LogArgumentText, "Xファイル[%s]の読込に失敗しました。"},
    {0x40004, LogSeverityError, LogArgumentNone, "テクスチャファイルの読込に失敗しました。"},
    {0x40005, LogSeverityError, LogArgumentNone, "スキンデータが存在しません。"},
    {0x4000A, LogSeverityWarning, LogArgumentNone, "アニメーションデータが存在しないので、アニメーションは行いません。"},
    {0x4010A, LogSeverityInformation, LogArgumentText, "Xファイル[%s]の読込に成功しました。"},
    {0x400FF, LogSeverityError, LogArgumentNone, "指定しているパラメータが不正です。"},
    // Input devices.
    {LogCodeDirectInputFailed, LogSeverityError, LogArgumentNone, "DirectInput8インスタンスの作成に失敗しました。"},
    {LogCodeKeyboardCreateFailed, LogSeverityError, LogArgumentNone, "キーボードデバイスの作成に失敗しました。"},
    {LogCodeKeyboardFormatFailed, LogSeverityError, LogArgumentNone, "キーボードデバイスのフォーマット設定に失敗しました。"},
    {LogCodeKeyboardCooperationFailed, LogSeverityError, LogArgumentNone, "キーボードデバイスの協調モード設定に失敗しました。"},
    {LogCodeJoypadEnumerationFailed, LogSeverityWarning, LogArgumentNone, "ジョイスティックデバイスを取得できませんでした。"},
    {LogCodeJoypadFormatFailed, LogSeverityError, LogArgumentNone, "ジョイスティックデバイスにフォーマット設定に失敗しました。"},
    {LogCodeJoypadCooperationFailed, LogSeverityError, LogArgumentNone, "ジョイスティックデバイスの協調モードの設定に失敗しました。"},
    {LogCodeJoypadPropertyFailed, LogSeverityError, LogArgumentNone, "ジョイスティックデバイスのプロパティの設定に失敗しました。"},
    {LogCodeJoypadNotTaken, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]は確保されていません。"},
    {LogCodeDirectInputCreated, LogSeverityInformation, LogArgumentNone, "DirectInput8インスタンスの作成に成功しました。"},
    {LogCodeKeyboardCreated, LogSeverityInformation, LogArgumentNone, "キーボードデバイスの作成に成功しました。"},
    {LogCodeKeyboardFormatSet, LogSeverityInformation, LogArgumentNone, "キーボードデバイスのフォーマット設定に成功しました。"},
    {LogCodeKeyboardCooperationSet, LogSeverityInformation, LogArgumentNone, "キーボードデバイスの協調モード設定に成功しました。"},
    {LogCodeJoypadCount, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイスの接続数：%d"},
    {LogCodeJoypadSetupStarted, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]の設定を開始します。"},
    {LogCodeJoypadFormatSet, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]にフォーマット設定をしました。"},
    {LogCodeJoypadCooperationSet, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]の協調モードを設定しました。"},
    {LogCodeJoypadPropertiesSet, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]のプロパティを設定しました。"},
    {LogCodeKeyboardReleased, LogSeverityInformation, LogArgumentNone, "キーボードデバイスを解放しました。"},
    {LogCodeJoypadReleased, LogSeverityInformation, LogArgumentInt32, "ジョイスティックデバイス[%d]を解放しました。"},
    {LogCodeDirectInputReleased, LogSeverityInformation, LogArgumentNone, "DirectInput8インスタンスの解放に成功しました。"},
    // Terminator.
    {LogCodeTerminator, LogSeverityError, LogArgumentNone,
     "存在しないエラーコードです。\nライブラリの開発元に連絡して下さい。"},
};
// clang-format on

constexpr std::size_t kEntryCount = std::size(kSourceRows);
// FindLogCode relies on this to end its loop and to have a fallback entry. A row added below the
// terminator stops the build here; without the check it would compile and simply never be found.
static_assert(kSourceRows[kEntryCount - 1].code == LogCodeTerminator);

// The message column on its own, in the shape the converter takes. It is computed at compile time,
// and the views point at string literals, so nothing here needs freeing or has a start-up order.
constexpr std::array<std::string_view, kEntryCount> kUtf8Messages = [] {
    std::array<std::string_view, kEntryCount> messages{};
    // Keeps the row's index, which is the only link between a converted message and its code later
    // on.
    for (std::size_t i = 0; i < kEntryCount; ++i) messages[i] = kSourceRows[i].utf8Message;
    return messages;
}();

// Owns the converted strings together with the entries that point into them. A copied or moved
// table would have entries still pointing into the source's strings, so it has to stay where it
// was built.
struct ConvertedTable {
    // Every message is plain JIS X 0208 text, so the conversion only falls
    // back (to the UTF-8 text) when the C library lacks a CP932 converter.
    std::array<std::string, kEntryCount> messages =
        sorvane::codepage::FixedTextsToCp932(kUtf8Messages);
    // Filled by the constructor body, after the messages member has its final strings.
    std::array<LogCodeEntry, kEntryCount> entries;

    // By the time the body runs, the conversion is finished and the strings no longer change, so
    // taking their c_str() pointers is sound. Changing a string afterwards could leave its entry's
    // pointer dangling.
    ConvertedTable() {
        for (std::size_t i = 0; i < kEntryCount; ++i) {
            const SourceRow& row = kSourceRows[i];
            // The two enums have int8_t as their underlying type, so they fit the entry's int8_t
            // fields without a narrowing error in the braces.
            entries[i] =
                LogCodeEntry{row.code, row.severity, row.argumentKind, messages[i].c_str()};
        }
    }
};

}  // namespace

std::span<const LogCodeEntry> LogCodeTable() {
    // Constructed in place by the first call; the language makes concurrent first callers wait
    // until it is complete. Later calls only pay for the check that it exists.
    static const ConvertedTable table;
    return table.entries;
}

// A linear search whose result refers into the static table, so it outlives the call. For example,
// 0x80006 has no row: the loop passes the input-device rows, reaches the terminator and returns
// it, and FormatLogRecord then sees a code other than the one it asked for and writes the
// unknown-code record.
const LogCodeEntry& FindLogCode(uint32_t code) {
    const std::span<const LogCodeEntry> table = LogCodeTable();
    // Iterates by reference because the entry's address is returned; a copy would be gone when the
    // function ends.
    for (const LogCodeEntry& entry : table) {
        // The second test makes an unknown code end at the last row, and a search for 0xFFFFFFFF
        // itself lands on the same entry.
        if (entry.code == code || entry.code == LogCodeTerminator) {
            return entry;
        }
    }
    // Gives the function a return value on the path after the loop; back() needs a non-empty
    // table, which the assertion on the last row guarantees.
    return table.back();  // not reached: the terminator always matches
}
