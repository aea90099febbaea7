/*
 * Turns the bytes of a pattern file into a listing of its figures, as text or as JSON.
 * runDumpCommand reads and checks the input and words any failure, then passes the bytes to
 * dumpPattern, which parses them again and picks the printer. Both printers walk the records in
 * file order and hand each to shapeOf, which decides whether it is shown as rows or as one flat
 * list of points. Printing starts after the parse has succeeded, so a refused file leaves out
 * untouched.
 */
#include "cli/dumpcommand.h"

#include "cli/commandfiles.h"
#include "model/patternfile.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace kestrix {

namespace {

// A record seen as the readers see it: points up to the end marker, split at the row marker.
struct Shape {
    // Holds at least one element once shapeOf returns, even if that row is empty, so the printers
    // may call front() on it.
    std::vector<std::vector<ModelPoint>> rows;  // one row for a profile
    int rowLength = 0;                          // surfaces: the points of each row
    bool regular = true;  // a surface whose points fill whole rows after one marker
};

Shape shapeOf(const PatternRecord& record)
{
    std::vector<ModelPoint> points;
    // The number of points before the first row marker, taken as the row length; -1 until a marker
    // is met, so 0 means that the marker came before any point.
    int rowMark = -1;
    bool extraMarks = false;
    for (const ModelPoint& p : record.entries) {
        if (p.x == END_MARK) {
            break;
        }
        if (p.x == ROW_MARK) {
            extraMarks = extraMarks || rowMark >= 0;
            if (rowMark < 0) {
                rowMark = static_cast<int>(points.size());
            }
            continue;
        }
        points.push_back(p);
    }
    Shape shape;
    // The single marker gives the row length and the rest is cut to match: 4 points, a marker and
    // 8 more make 3 rows of 4. With 7 more, 11 % 4 leaves 3 and the points stay one irregular
    // list. Testing rowMark > 0 first also keeps the remainder from dividing by zero.
    if (record.kind == FIGURE_SURFACE && rowMark > 0 && !extraMarks &&
        points.size() % static_cast<size_t>(rowMark) == 0) {
        shape.rowLength = rowMark;
        for (size_t i = 0; i < points.size(); i += static_cast<size_t>(rowMark)) {
            shape.rows.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(i),
                                    points.begin() + static_cast<std::ptrdiff_t>(i + rowMark));
        }
        return shape;
    }
    // Profiles end up here as well and count as regular, since they have no rows that could be
    // broken.
    shape.regular = record.kind != FIGURE_SURFACE;
    shape.rows.push_back(points);
    return shape;
}

// A JSON string; bytes of a file name that are not UTF-8 become U+FFFD, so the output stays
// valid JSON whatever the name.
std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const size_t length = utf8SequenceLength(text, i); length > 0) {
            out.append(text, i, length);
            i += length;
            continue;
        } else {
            // One replacement for each bad byte; stepping on by a single byte lets a good sequence
            // right after it still be recognised.
            out += "\\ufffd";
        }
        ++i;
    }
    return out + "\"";
}

void printPoint(std::ostream& out, const ModelPoint& p)
{
    out << "[" << p.x << ", " << p.y << ", " << p.z << "]";
}

void printJson(const std::string& path, const PatternFile& file, std::ostream& out)
{
    out << "{\n  \"file\": " << jsonString(path) << ",\n  \"count\": " << file.count
        << ",\n  \"figures\": [";
    for (size_t i = 0; i < file.records.size(); ++i) {
        const PatternRecord& record = file.records[i];
        const Shape shape = shapeOf(record);
        out << (i == 0 ? "\n" : ",\n") << "    {\"index\": " << i + 1
            << ", \"kind\": " << (record.kind == FIGURE_SURFACE ? "\"surface\"" : "\"profile\"")
            << ", \"lastIndex\": " << record.lastIndex;
        if (record.kind == FIGURE_SURFACE && shape.regular) {
            out << ", \"rowLength\": " << shape.rowLength << ", \"rowCount\": " << shape.rows.size()
                << ", \"rows\": [";
            for (size_t r = 0; r < shape.rows.size(); ++r) {
                out << (r == 0 ? "[" : ", [");
                for (size_t k = 0; k < shape.rows[r].size(); ++k) {
                    out << (k == 0 ? "" : ", ");
                    printPoint(out, shape.rows[r][k]);
                }
                out << "]";
            }
            out << "]}";
        } else {
            // Reached by surfaces alone, as shapeOf marks every profile regular.
            if (!shape.regular) {
                out << ", \"irregular\": true";
            }
            out << ", \"points\": [";
            const std::vector<ModelPoint>& points = shape.rows.front();
            for (size_t k = 0; k < points.size(); ++k) {
                out << (k == 0 ? "" : ", ");
                printPoint(out, points[k]);
            }
            out << "]}";
        }
    }
    // Without records the array closes on the line that opened it, as [].
    out << (file.records.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

void printText(const std::string& path, const PatternFile& file, std::ostream& out)
{
    out << path << ": " << file.count << (file.count == 1 ? " figure" : " figures")
        << " (points as X Y Z)\n";
    for (size_t i = 0; i < file.records.size(); ++i) {
        const PatternRecord& record = file.records[i];
        const Shape shape = shapeOf(record);
        out << "figure " << i + 1 << ": ";
        if (record.kind == FIGURE_SURFACE && shape.regular) {
            out << "surface, " << shape.rows.size() << " rows of " << shape.rowLength
                << " points, lastIndex " << record.lastIndex << "\n";
            for (size_t r = 0; r < shape.rows.size(); ++r) {
                out << "  row " << r + 1 << ":";
                for (const ModelPoint& p : shape.rows[r]) {
                    out << "  " << p.x << " " << p.y << " " << p.z;
                }
                out << "\n";
            }
            continue;
        }
        const std::vector<ModelPoint>& points = shape.rows.front();
        out << (record.kind == FIGURE_SURFACE ? "surface without whole rows, " : "profile, ")
            << points.size() << " points, lastIndex " << record.lastIndex << "\n";
        // Points are numbered from 0 here, whereas figures and rows count from 1.
        for (size_t k = 0; k < points.size(); ++k) {
            out << "  " << k << ": " << points[k].x << " " << points[k].y << " " << points[k].z
                << "\n";
        }
    }
}

}  // namespace

int runDumpCommand(const std::string& path, bool json, std::ostream& out, std::ostream& err)
{
    const std::optional<std::vector<uint8_t>> bytes = readInput(path, MAX_PATTERN_FILE_BYTES);
    if (!bytes) {
        reportCannotOpen(err, "kestrix dump", "pattern file", path);
        return 1;
    }
    // This parse supplies the reason for the message, which dumpPattern's plain false could not.
    // The result of dumpPattern can be ignored below because the same bytes have just parsed.
    const PatternFile file = parsePatternFile(*bytes);
    if (!file.ok()) {
        reportNotA(err, "kestrix dump", path, "pattern file", file.error);
        return 1;
    }
    dumpPattern(shownInput(path), *bytes, json, out);
    return 0;
}

bool dumpPattern(const std::string& name, const std::vector<uint8_t>& bytes, bool json,
                 std::ostream& out)
{
    const PatternFile file = parsePatternFile(bytes);
    if (!file.ok()) {
        return false;
    }
    if (json) {
        printJson(name, file, out);
    } else {
        printText(name, file, out);
    }
    return true;
}

}  // namespace kestrix
