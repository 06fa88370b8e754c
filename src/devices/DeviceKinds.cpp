// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/DeviceKinds.h"

#include "devices/Ppi8255.h"

namespace pelmora {

std::unique_ptr<Device> MakeDevice(std::string_view kind, unsigned base) {
    if (kind == "8255")
        return std::make_unique<Ppi8255>(base);
    return nullptr;
}

} // namespace pelmora
