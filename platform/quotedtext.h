#pragma once

// Words of the program's own line-based text files (session scripts, mapping tables) that may
// hold any byte: in double quotes, with \" and \\, and \xHH for any byte but NUL, so that a
// name with blanks, quotes, newlines or bytes that are not UTF-8 stays one word on one line.

#include <cstddef>
#include <string>

namespace kestrix {

// A byte below 0x20, or 0x7F.
bool isControlByte(unsigned char c);

// The first control byte of a line that is neither a tab nor a CR (of a CR LF), as "0xHH";
// empty when there is none.
std::string controlByteOf(const std::string& line);

// Reads the quoted word whose opening quote is text[i]: true with the word and `i` just past
// its closing quote; false with `error` ("a quoted NOUN has no closing quote", "... holds a
// NUL byte").
bool readQuoted(const std::string& text, size_t& i, std::string& word, std::string& error,
                const char* noun);

// The text in quotes, read back by readQuoted as it was.
std::string quotedText(const std::string& text);

}  // namespace kestrix
