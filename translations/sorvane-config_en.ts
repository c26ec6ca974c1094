<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>GameFolder</name>
    <message>
        <source>Sorvane のゲームフォルダを選択してください</source>
        <translation>Choose the Sorvane game folder</translation>
    </message>
</context>
<context>
    <name>InfMessage</name>
    <message>
        <source>ファイル[%1]が開けません。</source>
        <translation>Cannot open the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル[%1]が読み込めません。</source>
        <translation>Cannot read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル[%1]に書き込めません。</source>
        <translation>Cannot write the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>ファイル[%1]が解析できません。行番号:%2:%3</source>
        <translation>Cannot understand the file &quot;%1&quot;, line %2: %3</translation>
    </message>
    <message>
        <source>アイテム[%1]が読み込めませんでした。</source>
        <translation>Could not read the setting &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>アイテム[%1]は数字以外の文字が使用されています。</source>
        <translation>The setting &quot;%1&quot; holds something other than digits.</translation>
    </message>
    <message>
        <source>指定されたアイテムのデータ長が255文字を超えました。</source>
        <translation>A setting is longer than 255 characters.</translation>
    </message>
    <message>
        <source>アイテム[%1]が追加できません。アイテム数が上限の128個に達しています。</source>
        <translation>Cannot add the setting &quot;%1&quot;: the file already holds the most it can, 128.</translation>
    </message>
    <message>
        <source>アイテム名が指定されていません。</source>
        <translation>No setting name was given.</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>PadRuntimeText</name>
    <message>
        <source>バージョン不明</source>
        <translation>version unknown</translation>
    </message>
    <message>
        <source>プレフィックスなし</source>
        <translation>no prefix</translation>
    </message>
    <message>
        <source>プレフィックス: %1</source>
        <translation>prefix: %1</translation>
    </message>
    <message>
        <source>Steam の非 Steam ゲーム %1</source>
        <translation>non-Steam game %1 in Steam</translation>
    </message>
    <message>
        <source>Steam アプリ %1</source>
        <translation>Steam app %1</translation>
    </message>
    <message>
        <source>PlayStation パッドは Steam Input</source>
        <translation>PlayStation pads through Steam Input</translation>
    </message>
    <message>
        <source>Steam Input なし</source>
        <translation>no Steam Input</translation>
    </message>
    <message>
        <source>手動で選択</source>
        <translation>chosen by hand</translation>
    </message>
    <message>
        <source>ボタン番号の基準: %1（%2）</source>
        <translation>Button numbers follow: %1 (%2)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ジョイパッド「%1」はゲームから見えません: hidraw ノードを開けません（udev ルールか steam-devices パッケージが必要です）</source>
        <translation>The game cannot see the joypad &quot;%1&quot;: its hidraw node cannot be opened (a udev rule or the steam-devices package is needed)</translation>
    </message>
    <message>
        <source>ジョイパッド「%1」はゲームから見えません: Wine 10.9 より前は軸のないジョイスティックを扱いません</source>
        <translation>The game cannot see the joypad &quot;%1&quot;: Wine before 10.9 offers no joystick without axes</translation>
    </message>
    <message>
        <source>ジョイパッド「%1」は hidraw で読まれるため、ボタン番号がゲームと異なる場合があります</source>
        <translation>The joypad &quot;%1&quot; is read through hidraw: its button numbers may not be the game's</translation>
    </message>
</context>
<context>
    <name>TAboutDialog</name>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TApplication</name>
    <message>
        <source>メモリが不足しています。</source>
        <translation>There is not enough memory.</translation>
    </message>
    <message>
        <source>予期しないエラーが発生しました。</source>
        <translation>An unexpected error occurred.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>設定の保存</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>ウィンドウ</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>ウィンドウ表示</source>
        <translation>Screen mode</translation>
    </message>
    <message>
        <source>ウィンドウモード</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>フルスクリーンモード</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>フレームスキップ設定</source>
        <translation>Frame skipping</translation>
    </message>
    <message>
        <source>60fps(フレームスキップ無し)</source>
        <translation>60 fps (no frame skipping)</translation>
    </message>
    <message>
        <source>30fps（１フレームスキップ）</source>
        <translation>30 fps (skip 1 frame)</translation>
    </message>
    <message>
        <source>20fps（２フレームスキップ）</source>
        <translation>20 fps (skip 2 frames)</translation>
    </message>
    <message>
        <source>アンチエイリアス</source>
        <translation>Anti-aliasing</translation>
    </message>
    <message>
        <source>無し</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>有り</source>
        <translation>On</translation>
    </message>
    <message>
        <source>FPS表示</source>
        <translation>Frame rate</translation>
    </message>
    <message>
        <source>表示無し</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>表示有り</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>カプセル取得数表示</source>
        <translation>Capsules collected</translation>
    </message>
    <message>
        <source>スクリーンショット機能</source>
        <translation>Screenshots</translation>
    </message>
    <message>
        <source>有り（BMPファイル保存）</source>
        <translation>On (save as BMP)</translation>
    </message>
    <message>
        <source>有り（PNGファイル保存）</source>
        <translation>On (save as PNG)</translation>
    </message>
    <message>
        <source>有り（JPEGファイル保存）</source>
        <translation>On (save as JPEG)</translation>
    </message>
    <message>
        <source>入力</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>基本設定</source>
        <translation>Control style</translation>
    </message>
    <message>
        <source>ローリング型（フォーメーションを順方向・逆方向選択します）</source>
        <translation>Rolling (cycle through the formations both ways)</translation>
    </message>
    <message>
        <source>ピンポイント型（攻撃するフォーメーションを各ボタンに割り当てます）</source>
        <translation>Pinpoint (one button for each attack formation)</translation>
    </message>
    <message>
        <source>ボタンの機能設定</source>
        <translation>Button functions</translation>
    </message>
    <message>
        <source>ショット/決定</source>
        <translation>Shot/Confirm</translation>
    </message>
    <message>
        <source>ボタン０</source>
        <translation>Button 0</translation>
    </message>
    <message>
        <source>ボタン１</source>
        <translation>Button 1</translation>
    </message>
    <message>
        <source>ボタン２</source>
        <translation>Button 2</translation>
    </message>
    <message>
        <source>ボム/キャンセル</source>
        <translation>Bomb/Cancel</translation>
    </message>
    <message>
        <source>チェンジ(順方向)</source>
        <translation>Change forward</translation>
    </message>
    <message>
        <source>ポーズ</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>チェンジ(逆方向)</source>
        <translation>Change back</translation>
    </message>
    <message>
        <source>スクリーンショット</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>ジョイパッドの自動設定</source>
        <translation>Assign by pressing</translation>
    </message>
    <message>
        <source>サウンド</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>音楽ボリューム</source>
        <translation>Music volume</translation>
    </message>
    <message>
        <source>効果音ボリューム</source>
        <translation>Sound effects volume</translation>
    </message>
    <message>
        <source>会話シーンのボイス</source>
        <translation>Conversation scenes</translation>
    </message>
    <message>
        <source>会話テキスト無し／ボイス無し</source>
        <translation>No text, no voices</translation>
    </message>
    <message>
        <source>会話テキスト有り／ボイス無し</source>
        <translation>Text without voices</translation>
    </message>
    <message>
        <source>会話テキスト有り／ボイス有り</source>
        <translation>Text with voices</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>ゲーム起動時にツールを起動</source>
        <translation>Open this tool with the game</translation>
    </message>
    <message>
        <source>起動しない</source>
        <translation>No</translation>
    </message>
    <message>
        <source>起動する</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>ネットランキング連動機能</source>
        <translation>Online ranking</translation>
    </message>
    <message>
        <source>連動する</source>
        <translation>On</translation>
    </message>
    <message>
        <source>連動しない</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>デバッグログ</source>
        <translation>Debug log</translation>
    </message>
    <message>
        <source>出力しない</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>出力する</source>
        <translation>On</translation>
    </message>
    <message>
        <source>詳細に出力する</source>
        <translation>Detailed</translation>
    </message>
    <message>
        <source>デバッグ</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>開始ステージ</source>
        <translation>First stage</translation>
    </message>
    <message>
        <source>攻撃力(倍)</source>
        <translation>Attack power (times)</translation>
    </message>
    <message>
        <source>スクリーンショット通し番号</source>
        <translation>Screenshot numbering</translation>
    </message>
    <message>
        <source>現在の番号：</source>
        <translation>Next:</translation>
    </message>
    <message>
        <source>リセット</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>メッセージ</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>【&#x3000;ウィンドウモード&#x3000;】通常のウィンドウでゲームをプレイします。
【フルスクリーンモード】ディスプレイ全体を占有しプレイします。</source>
        <translation>[Window] Play the game in a normal window.
[Full screen] Play the game on the whole display.</translation>
    </message>
    <message>
        <source>描画処理を端折って、描画処理を軽くします。

※グラフィック性能が低いパソコンをご使用の場合、
【30fps】【20fps】に設定してみてください。</source>
        <translation>Draws fewer frames to lighten the load.

If your computer has slow graphics,
try [30 fps] or [20 fps].</translation>
    </message>
    <message>
        <source>アンチエイリアス処理(ギザギザ防止)を行うかどうかの設定です。

※グラフィック性能が低いパソコンをご使用の場合、【無し】に設定してみてください。</source>
        <translation>Whether to smooth jagged edges (anti-aliasing).

If your computer has slow graphics, try [Off].</translation>
    </message>
    <message>
        <source>１秒間に画面を描画した回数を表示します。</source>
        <translation>Shows how many times a second the screen is drawn.</translation>
    </message>
    <message>
        <source>ゲーム画面を画像として保存する機能（スクリーンショット）を設定します。
【有り】に設定すると、スクリーンショットボタンを押す事により
ゲーム画面を画像として保存できる様になります。

画像品質：BMP＝PNG＞JPEG
画像サイズ：JPEG≦PNG＜＜BMP</source>
        <translation>Saving the game screen as a picture (screenshots).
When it is on, the screenshot button
saves the game screen as a picture.

Picture quality: BMP = PNG &gt; JPEG
File size: JPEG ≤ PNG &lt;&lt; BMP</translation>
    </message>
    <message>
        <source>ゲーム起動時に、このコンフィグツールを必ず起動するかどうかの設定を行います。</source>
        <translation>Whether the game always opens this settings tool when it starts.</translation>
    </message>
    <message>
        <source>自動的にネットワークランキングの情報を取得・送信するかどうかの設定を行います。</source>
        <translation>Whether to send and fetch online ranking data automatically.</translation>
    </message>
    <message>
        <source>ジョイパッドのボタン設定が重複しています。
このまま保存しますか？</source>
        <translation>Two functions are on the same joypad button.
Save anyway?</translation>
    </message>
    <message>
        <source>設定ファイル[Sorvane.inf]を最後まで読み込めませんでした。
保存すると、読み込めなかった設定は失われます。
このまま保存しますか？</source>
        <translation>The settings file Sorvane.inf could not be read to the end.
Saving loses the settings that could not be read.
Save anyway?</translation>
    </message>
    <message>
        <source>設定をファイルに保存しました。</source>
        <translation>Settings saved.</translation>
    </message>
    <message>
        <source>設定が保存されていません。
設定を保存して、終了しますか？</source>
        <translation>The settings have not been saved.
Save them before quitting?</translation>
    </message>
    <message>
        <source>自動設定をキャンセルしました。</source>
        <translation>Button assignment cancelled.</translation>
    </message>
    <message>
        <source>設定は終了しました。</source>
        <translation>All buttons assigned.</translation>
    </message>
    <message>
        <source>【%1】に割り当てるボタンを押して下さい。</source>
        <translation>Press the button for [%1].</translation>
    </message>
    <message>
        <source>自動設定のキャンセル</source>
        <translation>Cancel the assignment</translation>
    </message>
    <message>
        <source>※※ボタンが重複しています。
再度設定して下さい。※※</source>
        <translation>** That button is already taken. **
** Please press another one. **</translation>
    </message>
    <message>
        <source>ジョイパッドが取り外されました。</source>
        <translation>A joypad was unplugged.</translation>
    </message>
    <message>
        <source>ジョイパッドを検出できませんでした。</source>
        <translation>No joypad found.</translation>
    </message>
    <message>
        <source>４ボタン未満のジョイパッドを検出しました。
正常なプレイは望めません。</source>
        <translation>This joypad has fewer than 4 buttons.
The game cannot be played properly with it.</translation>
    </message>
    <message>
        <source>ボタン%1</source>
        <translation>Button %1</translation>
    </message>
    <message>
        <source>ボタン%1 (%2)</source>
        <translation>Button %1 (%2)</translation>
    </message>
    <message>
        <source>接続されているジョイパッド数-&gt;%1</source>
        <translation>Joypads connected:%1</translation>
    </message>
    <message>
        <source>&#x3000;ボタン数:%1</source>
        <translation>  Buttons:%1</translation>
    </message>
    <message>
        <source>フォーメーションI</source>
        <translation>Formation I</translation>
    </message>
    <message>
        <source>フォーメーションII</source>
        <translation>Formation II</translation>
    </message>
    <message>
        <source>ファイル[Sorvane.inf]は他のプログラムによって変更されていました。変更していない設定はファイルの値を残しました。</source>
        <translation>Sorvane.inf had been changed by another program. Settings you did not change keep the values from the file.</translation>
    </message>
    <message>
        <source>ボタンの機能設定&#x3000;（%1）</source>
        <translation>Button functions (%1)</translation>
    </message>
    <message>
        <source>・</source>
        <translation>, </translation>
    </message>
    <message>
        <source>ボタンの番号を、ゲームを動かす Wine・Proton の見せ方に合わせます。
自動判定がメッセージ欄に示す環境と違うときに選んでください。
ゲームフォルダごとに記憶されます。</source>
        <translation>Makes the button numbers those the Wine or Proton running the game shows.
Choose when the runtime named in the message pane is not the one the game runs on.
Remembered for each game folder.</translation>
    </message>
    <message>
        <source>番号: 自動判定</source>
        <translation>Numbers: detected</translation>
    </message>
    <message>
        <source>番号: Wine 9.0 以前</source>
        <translation>Wine 9.0 and older</translation>
    </message>
    <message>
        <source>番号: Wine 9.1〜10.8</source>
        <translation>Wine 9.1 to 10.8</translation>
    </message>
    <message>
        <source>番号: Wine 10.9 以降</source>
        <translation>Wine 10.9 and newer</translation>
    </message>
    <message>
        <source>番号: Proton・Steam Input</source>
        <translation>Proton, Steam Input</translation>
    </message>
    <message>
        <source>番号: Proton のみ</source>
        <translation>Proton alone</translation>
    </message>
</context>
</TS>
