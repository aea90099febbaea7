#pragma once

// Every text the program shows the user, as UTF-8, exactly as the program writes it. One
// constant per line, grouped by the area that shows it.

namespace kestrix::texts {

// Message boxes and caution messages
inline constexpr const char* kMessageCaption = "ﾒｯｾ-ｼﾞ";
inline constexpr const char* kCautionCaption = "Caution_Message";
inline constexpr const char* kCautionSamePoint = "同じ座標の指定は,出来ません。";
// The line break is part of the text: the first line reports that the maximum number of figures is
// reached, the second that no more can be entered.
inline constexpr const char* kCautionFigureLimit =
    "図形数が最大数になりました。\n図形入力は出来ません。";
// No figure number is free at all, whereas kCautionFigureFull means that one figure would outgrow
// its own area.
inline constexpr const char* kCautionNoFreeSlot = "図形番号の空領域がありません。";
inline constexpr const char* kCautionFigureFull = "図形の領域を超えます。";
inline constexpr const char* kCautionOutOfRange = "座標の範囲を超えます。";

// Figure store
inline constexpr const char* kDeleteQuestion = "削除してもよろしいでしょうか？";
inline constexpr const char* kDeleteCaption = "図形削除";

// Pattern files and file dialogs
inline constexpr const char* kFileCannotOpen = "ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません";
inline constexpr const char* kFileBroken = "ﾌｧｲﾙ の ﾃﾞ-ﾀ が 正しくありません";
inline constexpr const char* kFileCannotWrite = "ﾌｧｲﾙ に 書き込めません";
inline constexpr const char* kSettingsTooLarge = "設定ﾌｧｲﾙ が 大きすぎます (1MB まで)";
inline constexpr const char* kNoFreeFigureSpace = "図形の空領域が足りません！";
inline constexpr const char* kNotPatternFile = "ﾓﾃﾞﾙ の ﾌｧｲﾙ ではありません";
inline constexpr const char* kMappingFileBroken = "%s の ﾏｯﾋﾟﾝｸﾞ が 正しくありません (%s)";
// Work about to be dropped
inline constexpr const char* kSaveChangesQuestion = "変更を保存しますか？";
inline constexpr const char* kSaveChangesCaption = "変更の保存";
inline constexpr const char* kPartialSaveQuestion =
    "使用中の図形 %d 個のうち %d 個を書き込みます。よろしいでしょうか？";
inline constexpr const char* kPartialSaveCaption = "データセーブ";
inline constexpr const char* kRestoreQuestion =
    "前回の作業が保存されずに残っています。復元しますか？";
inline constexpr const char* kRestoreCaption = "作業の復元";
inline constexpr const char* kRestoreFailed = "前回の作業を復元できませんでした";
inline constexpr const char* kOverwriteQuestion = "上書きしてもよろしいでしょうか1";
inline constexpr const char* kOverwriteCaption = "MESSAGE";
inline constexpr const char* kPatternSaveCaption = "座標ﾃﾞ-ﾀｾ-ﾌﾞ";
inline constexpr const char* kPatternLoadCaption = "座標ﾃﾞ-ﾀﾛ-ﾄﾞ";
inline constexpr const char* kImageSaveCaption = "画像ﾃﾞ-ﾀｾ-ﾌﾞ";
inline constexpr const char* kImageLoadCaption = "画像ﾃﾞ-ﾀﾛ-ﾄﾞ";
inline constexpr const char* kPatternFilter = "*.PAT";
inline constexpr const char* kBitmapFilter = "*.BMP";

// Main window, views and the numeric dialogs of the commands
inline constexpr const char* kTopViewCaption = "平面図(X-Y)";
inline constexpr const char* kFrontViewCaption = "正面図(X-Z)";
inline constexpr const char* kSideViewCaption = "側面図(Y-Z)";
inline constexpr const char* kPerspectiveViewCaption = "透視図(X-Y-Z)";
inline constexpr const char* kPerspectiveSizeCaption = "透視図 X=%d Y=%d";
inline constexpr const char* kPictureSizeCaption = "画像 X=%d Y=%d";
// The perspective view's picture cannot be drawn.
inline constexpr const char* kPaintStretchError = "WM_PAINT StretchBlt ERROR!!";
// The partial image save asks before it takes the dragged rectangle.
inline constexpr const char* kSelectionQuestion = "よろしいでしょうか";
inline constexpr const char* kSelectionCaption = "MASSAGE";
inline constexpr const char* kRenderProgressCaption = "画像 X=%d Y=%d  描画中 %d%%";
inline constexpr const char* kStatusLineFormat = "X = %06d Y = %06d Z = %06d  Objects:%03d";
inline constexpr const char* kValueFieldFormat = "%5d";
inline constexpr const char* kOkButton = "OK";
inline constexpr const char* kCancelButton = "ｷｬﾝｾﾙ";
inline constexpr const char* kUpButton = "▲";
inline constexpr const char* kDownButton = "▼";
inline constexpr const char* kSplineDataCaption = "ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力";
inline constexpr const char* kPolygonDataCaption = "ﾎﾟﾘｺﾞﾝﾃﾞ-ﾀ入力";
inline constexpr const char* kSweepDataCaption = "ｽｲ-ﾌﾟﾃﾞ-ﾀ入力";
inline constexpr const char* kRevolveDataCaption = "回転体ﾃﾞ-ﾀ入力";
inline constexpr const char* kRevolveDivisionLabel = "分割ﾃﾞ-ﾀ";
inline constexpr const char* kRevolveAngleLabel = "角度";
inline constexpr const char* kConeDataCaption = "円錐ﾃﾞ-ﾀ入力";
inline constexpr const char* kCylinderDataCaption = "円柱ﾃﾞ-ﾀ入力";
inline constexpr const char* kCornerCountLabel = "角数ﾃﾞ-ﾀ";
inline constexpr const char* kBaseRatioLabel = "底面比";
inline constexpr const char* kScreenDataCaption = "描画ｽｸﾘ-ﾝ入力";
inline constexpr const char* kSelectCaption = "図形選択";
inline constexpr const char* kDialogStartError = "MakeProcInstance_ERROR!";
inline constexpr const char* kFigureButtonFormat = "%03d:";
// Beside the number of a figure in use: its kind (a profile or a surface) and its points.
inline constexpr const char* kFigureDetailFormat = " %s %d";
inline constexpr const char* kKindProfile = "線";
inline constexpr const char* kKindSurface = "面";
inline constexpr const char* kLightOn = "ON";
inline constexpr const char* kLightOff = "OFF";

// The viewpoint pick refuses a look-at point beyond every figure.
inline constexpr const char* kLookAtCutsAway =
    "注視点より手前にある図形は描かれません。\nこの注視点では どの図形も見えません。";

// What the program waits for, beside the status line: the figures chosen, and the step the
// current mode takes next
inline constexpr const char* kSelectionFormat = "選択 %d/%d";
inline constexpr const char* kRenderedFormat = "描画した図形 %d/%d";
inline constexpr const char* kPointerFormat = "ポインタ X=%d Y=%d Z=%d";
inline constexpr const char* kStepBack = " · Ctrl+右クリックで戻る";
inline constexpr const char* kHintLineStart = "ライン: 始点を右クリック";
inline constexpr const char* kHintLinePoints = "ライン: 次の点を右クリック · OKで確定";
inline constexpr const char* kHintSplineStart = "スプライン: 始点を右クリック";
inline constexpr const char* kHintSplinePoints = "スプライン: 次の点を右クリック · OKで確定";
inline constexpr const char* kHintPolygonCentre = "ポリゴン: 中心を右クリック";
inline constexpr const char* kHintPolygonCorner = "ポリゴン: 角を右クリック";
inline constexpr const char* kHintSweepStart = "スイープ: 左ボタンで方向を引く";
inline constexpr const char* kHintSweepEnd = "スイープ: 終点を右クリック";
inline constexpr const char* kHintRevolve = "回転体: 軸の位置を右クリック";
inline constexpr const char* kHintSlice = "スライス: 点を右クリック · OKで確定";
inline constexpr const char* kHintMoveFrom = "移動: 基準点を右クリック";
inline constexpr const char* kHintMoveTo = "移動: 移動先を右クリック";
inline constexpr const char* kHintMovePoint = "ポイント移動: ▲▼で点を選び移動先を右クリック";
inline constexpr const char* kHintCopyFrom = "複写: 基準点を右クリック";
inline constexpr const char* kHintCopyTo = "複写: 複写先を右クリック";
inline constexpr const char* kHintRotateStart = "回転: 基準の向きの点を右クリック";
inline constexpr const char* kHintRotateCentre = "回転: 回転の中心を右クリック";
inline constexpr const char* kHintRotateTo = "回転: 回す先を右クリック";
inline constexpr const char* kHintScaleCentre = "スケール: 基準点を右クリック";
inline constexpr const char* kHintScaleFrom = "スケール: 元の大きさの点を右クリック";
inline constexpr const char* kHintScaleTo = "スケール: 新しい大きさの点を右クリック";
inline constexpr const char* kHintSolidStart = "%s: 基点を右クリック";
inline constexpr const char* kHintSolidSize = "%s: 向きと大きさを右クリック";
inline constexpr const char* kSolidNames[8] = {"球体",     "円錐",     "円柱",       "正４面体",
                                               "正６面体", "正８面体", "正１２面体", "正２０面体"};
inline constexpr const char* kHintLightPosition = "光源: 位置を右クリック";
inline constexpr const char* kHintLightTarget = "光源: 照らす点を右クリック";
inline constexpr const char* kHintEye = "視点: 目の位置を右クリック";
inline constexpr const char* kHintLookAt = "視点: 注視点を右クリック";
inline constexpr const char* kHintMappingFace = "マッピング: ▲▼で面を選びOK";
inline constexpr const char* kHintMappingOrigin = "マッピング: 原点を決めてOK";
inline constexpr const char* kHintMappingPlace = "マッピング: 配置ｳｨﾝﾄﾞｳで向きを決める";

// The history of every change: what the step undone or redone was, beside the status line
inline constexpr const char* kUndoneFormat = "元に戻す: %s";
inline constexpr const char* kRedoneFormat = "やり直し: %s";
inline constexpr const char* kOpenStepName = "ファイルを開く";
// What a load added, beside the status line
inline constexpr const char* kLoadedFormat = "%d 個の図形を読み込みました";
inline constexpr const char* kLoadedBesideFormat = "%d 個の図形を読み込みました · %s から描画設定";

// Command line (kestrix dump)
inline constexpr const char* kDumpUsage = "usage: kestrix dump MODEL.PAT [--json]";

// Command line: what every subcommand says about its files, after "kestrix COMMAND: ". The
// command line speaks English, as the shells and tools it runs among do; %s is replaced in turn.
inline constexpr const char* kCommandCannotOpen = "cannot open the %s %s";
inline constexpr const char* kCommandNotA = "%s is not a %s: %s";
inline constexpr const char* kCommandCannotWrite = "cannot write %s";
inline constexpr const char* kCommandStandardInput = "standard input";
inline constexpr const char* kCommandStandardOutput = "standard output";
inline constexpr const char* kCommandUnknownFormat = "%s %s: the name must end in %s";
inline constexpr const char* kCommandHelpHint = "kestrix %s --help lists the options";

// Ray tracer: tessellation, render driver, textures, camera and bitmap files
inline constexpr const char* kTriangleMemory = "ﾒﾓﾘ-が足りません (三角形ﾃﾞ-ﾀ)";
inline constexpr const char* kNormalMemory = "ﾒﾓﾘ-が足りません (法線ﾍﾞｸﾄﾙﾃﾞ-ﾀ)";
inline constexpr const char* kRenderCancelQuestion = "描画を終了しますか？";
inline constexpr const char* kRenderCancelCaption = "DEBUG";
inline constexpr const char* kOptimiseQuestion = "レイトレカラーの最適化を行いますか？";
inline constexpr const char* kOptimiseCaption = "RAY-MESSAGE";
inline constexpr const char* kWholeTextureMissing = "無いよ！おわる？";
inline constexpr const char* kPartialTextureMissing = "ﾌｧｲﾙ がありません ﾚｲﾄﾚ を終了しますか？";
inline constexpr const char* kTextureMissingCaption = "DEBUG";
inline constexpr const char* kPlaneFileOpenError = "Open-Error";
inline constexpr const char* kRenderMemoryError = "Memory Make Error";
inline constexpr const char* kPictureStillHeld = "hMemoryDC != NULL";
inline constexpr const char* kOrbitDistanceChanged = "!!!";
inline constexpr const char* kBitmapMemory = "ﾒﾓﾘ が足りません";
inline constexpr const char* kBitmapFormatUnsupported = "この ﾋﾞｯﾄﾏｯﾌﾟ の 形式 は 読めません";
inline constexpr const char* kBitmapBroken = "ﾋﾞｯﾄﾏｯﾌﾟ の ﾃﾞ-ﾀ が 正しくありません";
inline constexpr const char* kBitmapTooLarge = "ﾋﾞｯﾄﾏｯﾌﾟ が 大きすぎます (16MB まで)";

// The main window, the typed point, the help and the about box
inline constexpr const char* kMainWindowTitle = "Kestrix";
inline constexpr const char* kCoordinatesPrompt = "座標 X Y Z";
inline constexpr const char* kCoordinatesRefused = "座標は X Y Z か 2つの数で入力します";
inline constexpr const char* kCoordinatesUnwanted = "今は点を入力できません";
inline constexpr const char* kGuideCaption = "Kestrix 操作ガイド";
inline constexpr const char* kAboutCaption = "Kestrix について";
// The version, the build and the licence line, each on a line of its own.
inline constexpr const char* kAboutFormat =
    "Kestrix %s\nマウスで作る3次元モデラーとレイトレーサー\n\nビルド: %s\n%s";
inline constexpr const char* kLicenceLine = "ライセンスは未定です (著作権は作者にあります)";

}  // namespace kestrix::texts
