// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of what a settings file holds, on any text as "key=value"
// lines (a hand-edited or damaged file): the memory columns, the Recent
// Files list, the editor's zoom step and the window's saved place. None may
// crash, overflow or hang, and each must give what the window can show.
#include "editor/core/RecentFiles.h"
#include "editor/core/ZoomSteps.h"
#include "panel/core/ColumnList.h"
#include "ui/core/WindowPlace.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace pelmora;

namespace {

// A number as QVariant::toInt reads one from a settings file: decimal,
// 0 when it is not one or does not fit.
int ToInt(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 40000)
        return 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> values;
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto lf = text.find('\n');
        const std::string_view line = text.substr(0, lf);
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        lines.emplace_back(line);
        if (const auto eq = line.find('='); eq != std::string_view::npos)
            values[std::string(line.substr(0, eq))] = std::string(line.substr(eq + 1));
    }
    const auto value = [&](const std::string& key) -> std::optional<std::string> {
        const auto found = values.find(key);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    };

    const ColumnList columns = ReadColumns(value);
    if (columns.ColCount < 0 || columns.ColCount > MaxColumns)
        std::abort();
    for (int k = 0; k < columns.ColCount; ++k) {
        if (!IsValidColumnStart(columns.ColStart[static_cast<std::size_t>(k)]))
            std::abort();
    }
    std::map<std::string, std::string> written;
    WriteColumns(columns, [&](const std::string& k, const std::string& v) { written[k] = v; });
    const ColumnList again = ReadColumns([&](const std::string& k) -> std::optional<std::string> {
        const auto found = written.find(k);
        return found == written.end() ? std::nullopt : std::optional(found->second);
    });
    if (again.ColCount != columns.ColCount)
        std::abort(); // what is written reads back the same

    const RecentFiles recent(lines);
    const std::set<std::string> distinct(recent.List().begin(), recent.List().end());
    if (recent.List().size() > RecentFiles::Limit || distinct.size() != recent.List().size() ||
        distinct.count("") != 0)
        std::abort();

    const int step = ClampZoomStep(ToInt(value("Editor/Zoom").value_or("")));
    if (ClampZoomStep(step) != step || !std::isfinite(ZoomedPointSize(10.0, step)) ||
        ZoomedPointSize(10.0, step) <= 0)
        std::abort();

    const PixelBox saved{ToInt(value("left").value_or("")), ToInt(value("top").value_or("")),
                         ToInt(value("width").value_or("")), ToInt(value("height").value_or(""))};
    const std::vector<PixelBox> screens = {{0, 0, 1920, 1050}, {1920, -200, 1280, 1024}};
    const PixelBox least{0, 0, 792, 600};
    if (const auto place = PlaceToRestore(saved, screens, least)) {
        // Its title strip can be taken hold of on one of the screens.
        bool held = false;
        for (const PixelBox& s : screens) {
            const long long left = std::max<long long>(place->X, s.X);
            const long long right =
                std::min<long long>(0LL + place->X + place->Width, 0LL + s.X + s.Width);
            held = held || (right - left >= std::min(100, place->Width) && place->Y >= s.Y &&
                            place->Y < s.Y + s.Height);
        }
        if (!held || place->Width < least.Width || place->Height < least.Height)
            std::abort();
    }
    return 0;
}
