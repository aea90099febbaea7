/*
 * Converts between raw byte strings and double-quoted words of a line-based text format.
 * quotedText escapes quotes, backslashes and control bytes; readQuoted scans from the opening
 * quote, undoes those escapes and leaves the index after the closing one. controlByteOf uses the
 * same test for control bytes to find one standing raw in a line.
 */
#include "platform/quotedtext.h"

#include <cstdio>

namespace kestrix {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

bool isControlByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

std::string controlByteOf(const std::string& line)
{
    for (char c : line) {
        if (isControlByte(static_cast<unsigned char>(c)) && c != '\t' && c != '\r') {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02X", static_cast<unsigned char>(c));
            return shown;
        }
    }
    return {};
}

bool readQuoted(const std::string& text, size_t& i, std::string& word, std::string& error,
                const char* noun)
{
    word.clear();
    for (++i;; ++i) {
        if (i >= text.size()) {
            error = std::string("a quoted ") + noun + " has no closing quote";
            return false;
        }
        if (text[i] == '"')
            break;
        // Both hex digits must exist, or the backslash falls through and is kept as ordinary text,
        // as in \x4 before a closing quote. A complete \x1F gives 1 * 16 + 15 = 31.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0) {
            const char byte = static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
            if (byte == '\0') {
                error = std::string("a quoted ") + noun + " holds a NUL byte";
                return false;
            }
            word += byte;
            i += 3;
            continue;
        }
        // Steps onto the escaped character, so that it is appended below and an escaped quote does
        // not end the word.
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
            ++i;
        word += text[i];
    }
    ++i;
    return true;
}

std::string quotedText(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (isControlByte(static_cast<unsigned char>(c))) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace kestrix
