/*
 * Turns the text of a mapping table into entries and entries back into text. Reading takes one
 * line at a time: the line is split into words, the words are checked and put into a fresh entry,
 * and the first fault empties the result and is reported with its line number. Writing gives one
 * line for each entry in use and quotes a picture name where the splitter would otherwise cut it.
 * A figure counts from 1 in the text and from 0 in the entry, while faces and vertices count from
 * 0 in both.
 */
#include "scenefile/mappingfile.h"

#include "model/decimal.h"
#include "model/figurestore.h"
#include "platform/quotedtext.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace kestrix {
namespace {

// The kinds of the table: kind / 4 is 1 for a partial and 2 for a whole mapping.
constexpr int16_t kPartial = 4;
constexpr int16_t kWhole = 8;

// Words separated by blanks; a quoted word may hold blanks, \" and \\, and any byte but NUL as
// \xHH. A control byte of the line itself (but a tab, or the CR of a CR LF) is refused.
bool splitWords(const std::string& text, std::vector<std::string>& words, std::string& error)
{
    const std::string control = controlByteOf(text);
    if (!control.empty()) {
        error = "the line holds the control byte " + control;
        return false;
    }
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
        } else if (text[i] == '#') {
            // A comment runs to the end of the line. It needs no blank before it, as a bare word
            // also ends at #: 12#x gives the word 12.
            break;
        } else if (text[i] == '"') {
            std::string word;
            if (!readQuoted(text, i, word, error, "name"))
                return false;
            words.push_back(word);
        } else {
            const size_t end = text.find_first_of(" \t\r#", i);
            // With no separator left, end is npos, and as a count that takes the rest of the line.
            words.push_back(text.substr(i, end == std::string::npos ? end : end - i));
            i = end == std::string::npos ? text.size() : end;
        }
    }
    return true;
}

bool parseNumber(const std::string& word, double& out)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, out);
    // The whole word must be used up, so 1.5x is refused. from_chars ignores the locale and takes
    // no leading plus sign.
    return !word.empty() && result.ec == std::errc() && result.ptr == end;
}

// Puts the picture's directory and name into the entry's fields.
bool placePicture(const std::string& picture, const std::string& baseDirectory, MappingEntry& entry,
                  std::string& error)
{
    namespace fs = std::filesystem;
    fs::path path(picture);
    // With the base /a/b the picture c/d.bmp gives the directory /a/b/c and the name d.bmp; an
    // absolute path ignores the base.
    if (path.is_relative() && !baseDirectory.empty())
        path = fs::path(baseDirectory) / path;
    const std::string name = path.filename().string();
    std::string directory = path.parent_path().string();
    if (directory.empty())
        directory = ".";
    // The size must stay below the field's, because the copies below add a closing NUL.
    if (name.empty() || name.size() >= sizeof entry.fileName) {
        error = "the picture's file name " + name + " is not 1 to " +
                std::to_string(sizeof entry.fileName - 1) + " bytes long";
        return false;
    }
    if (directory.size() >= sizeof entry.directory) {
        error = "the picture's directory " + directory + " is longer than " +
                std::to_string(sizeof entry.directory - 1) + " bytes";
        return false;
    }
    std::memcpy(entry.fileName, name.c_str(), name.size() + 1);
    std::memcpy(entry.directory, directory.c_str(), directory.size() + 1);
    return true;
}

// "whole FIGURE PICTURE X Y Z" or "partial FIGURE FACE PICTURE X Y Z VERTEX ...".
bool parseEntry(const std::vector<std::string>& w, const std::string& baseDirectory,
                MappingEntry& entry, std::string& error)
{
    const bool whole = w[0] == "whole";
    if (!whole && w[0] != "partial") {
        error = "an entry starts with whole or partial, not " + w[0];
        return false;
    }
    const size_t fixed = whole ? 6 : 8;
    if (w.size() < fixed || (whole && w.size() != fixed)) {
        error = whole ? "a whole entry is: whole FIGURE PICTURE X Y Z"
                      : "a partial entry is: partial FIGURE FACE PICTURE X Y Z VERTEX ...";
        return false;
    }
    // A partial entry of 8 words has one vertex and one of 10 words has three. This limits the
    // appends to faceVertices below.
    if (w.size() - fixed + 1 > MAPPING_FACE_VERTICES) {
        error = "a face has at most " + std::to_string(MAPPING_FACE_VERTICES) + " vertices";
        return false;
    }
    int figure = 0;
    if (!wholeInteger(w[1], 1, MAX_FIGURES, figure)) {
        error = "the figure is a number from 1 to " + std::to_string(MAX_FIGURES) + ", not " + w[1];
        return false;
    }
    entry.figure = static_cast<int16_t>(figure - 1);
    entry.kind = whole ? kWhole : kPartial;
    size_t at = 2;
    if (!whole) {
        int face = 0;
        if (!wholeInteger(w[at++], 0, 32767, face)) {
            // The index has already moved on, so the message takes the word from its fixed place.
            error = "the face is a number from 0, not " + w[2];
            return false;
        }
        entry.face = static_cast<int16_t>(face);
    }
    if (!placePicture(w[at++], baseDirectory, entry, error))
        return false;
    double xyz[3] = {};
    for (double& value : xyz) {
        if (!parseNumber(w[at], value)) {
            error = "expected a number, not " + w[at];
            return false;
        }
        ++at;
    }
    entry.placement.x = xyz[0];
    entry.placement.y = xyz[1];
    entry.placement.z = xyz[2];
    for (; at < w.size(); ++at) {
        int vertex = 0;
        if (!wholeInteger(w[at], 0, MAX_ENTRIES - 1, vertex)) {
            error = "a face vertex is an entry of the figure from 0 to " +
                    std::to_string(MAX_ENTRIES - 1) + ", not " + w[at];
            return false;
        }
        entry.faceVertices[entry.faceVertexCount++] = static_cast<int16_t>(vertex);
    }
    return true;
}

// The name as one word of the table: in quotes, with \" \\ and \xHH, when it holds anything
// but plain letters of a word.
std::string quotedIfNeeded(const std::string& text)
{
    // An empty name is quoted because as a bare word it would vanish. A quote matters only as the
    // first character, since splitWords looks for it only at the start of a word.
    bool plain = !text.empty() && text[0] != '"';
    for (char c : text)
        plain = plain && c != ' ' && c != '\t' && c != '#' && c != '\\' &&
                !isControlByte(static_cast<unsigned char>(c));
    if (plain)
        return text;
    return quotedText(text);
}

std::string number(double value)
{
    char text[40];
    // 17 significant digits bring a double back exactly; 0.1 is written as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

bool parseMappingTable(const std::string& text, const std::string& baseDirectory,
                       std::vector<MappingEntry>& entries, std::string& error)
{
    entries.clear();
    std::istringstream in(text);
    std::string line;
    // Blank and comment lines count too, so the number matches the one an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> words;
        std::string reason;
        MappingEntry entry;
        // A line without words skips parseEntry and leaves reason empty, so it is neither a fault
        // nor an entry.
        const bool read = splitWords(line, words, reason) &&
                          (words.empty() || parseEntry(words, baseDirectory, entry, reason));
        if (read && !words.empty() && entries.size() == MAPPING_COUNT)
            reason = "the table holds at most " + std::to_string(MAPPING_COUNT) + " entries";
        // The text in reason alone decides, so a helper that returns false must also have set its
        // message.
        if (!reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            entries.clear();
            return false;
        }
        if (!words.empty())
            entries.push_back(entry);
    }
    return true;
}

std::string formatMappingTable(const MappingEntry* entries, int count)
{
    std::string out =
        "# kestrix mapping table: whole FIGURE PICTURE X Y Z, or\n"
        "# partial FIGURE FACE PICTURE X Y Z VERTEX ...\n";
    for (int i = 0; i < count; ++i) {
        const MappingEntry& e = entries[i];
        // Integer division lets kinds 4 to 7 count as partial and 8 to 11 as whole; an entry of
        // another kind is left out.
        const int kind = e.kind / 4;
        if (e.kind == 0 || (kind != 1 && kind != 2))
            continue;
        // strnlen keeps the read inside the field even when it holds no NUL.
        const std::string directory(e.directory, strnlen(e.directory, sizeof e.directory));
        const std::string name(e.fileName, strnlen(e.fileName, sizeof e.fileName));
        // The directory . and the name a.bmp give ./a.bmp, which placePicture splits into the same
        // two parts again.
        const std::string picture = (std::filesystem::path(directory) / name).string();
        out += kind == 2 ? "whole " : "partial ";
        out += std::to_string(e.figure + 1) + " ";
        if (kind == 1)
            out += std::to_string(e.face) + " ";
        out += quotedIfNeeded(picture) + " " + number(e.placement.x) + " " + number(e.placement.y) +
               " " + number(e.placement.z);
        if (kind == 1) {
            for (int v = 0; v < e.faceVertexCount && v < MAPPING_FACE_VERTICES; ++v)
                out += " " + std::to_string(e.faceVertices[v]);
        }
        out += "\n";
    }
    return out;
}

}  // namespace kestrix
