#pragma once

// The file commands: pattern files saved and loaded through the file dialogs' selection or a
// path given whole, with the messages the user sees when a file cannot be used.

#include <string>

namespace kestrix {

// Writes the targets to fileDirectory + base of fileName + ".PAT". False (after the message)
// when the file cannot be written.
bool savePattern();
// Adds the figures of fileDirectory + base of fileName + ".PAT" to the store. A file that is
// short, truncated or holds values the store cannot hold is refused whole with a message and
// the store is left exactly as it was. False when nothing was loaded for that reason.
bool loadPattern();

// The same on a path given whole (the command line, the render command).
bool savePatternFile(const std::string& path);
bool loadPatternFile(const std::string& path);

// Every figure in use to a file chosen in the save dialog. False when the dialog was cancelled
// or the file could not be written (after the message).
bool saveAllFigures();
// Before the model is dropped: when it changed since it was saved, asks whether to save it
// (save, discard, cancel). False when the model must stay: cancelled, or the save failed.
bool askToSaveChanges();

// New's work without its question: an empty model, the modes ended, the picture released.
void clearModel();
// Opens a model in place of the one on screen (after the question of a changed one): a new
// model, then the file's figures and the scene beside it. A recent file or a dropped one.
void openPatternFile(const std::string& path);
// Loads a picture into the perspective view, as 画像ロード does after its dialog.
void loadPictureFile(const std::string& path);

// Loads the pattern file named by fileSelection and refreshes, as command 101 does after OK;
// a file that is refused leaves everything as it was.
void loadSelectedPattern();
// The same for a file given by its whole path (the command line).
void loadPatternFromPath(const std::string& path);

}  // namespace kestrix
