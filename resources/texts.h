#pragma once

// Every text the program shows the user, as UTF-8, exactly as the program writes it. One
// constant per line, grouped by the area that shows it.

namespace kestrix::texts {

// Message boxes and caution messages
inline constexpr const char* kMessageCaption = "ﾒｯｾ-ｼﾞ";
inline constexpr const char* kCautionCaption = "Caution_Message";
inline constexpr const char* kCautionSamePoint = "同じ座標の指定は,出来ません。";
inline constexpr const char* kCautionFigureLimit =
    "図形数が最大数になりました。\n図形入力は出来ません。";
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
inline constexpr const char* kLightOn = "ON";
inline constexpr const char* kLightOff = "OFF";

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

}  // namespace kestrix::texts
