// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About box's texts, shared by the window and the command-line runner.

#ifndef PELMORA_HOMEPAGE_URL
#define PELMORA_HOMEPAGE_URL "https://pelmora.example.org"
#endif

namespace pelmora::about {

inline constexpr const char* ProductName = "Pelmora";
inline constexpr const char* VersionText = "Version 6.2";
inline constexpr const char* WebPageCaption = "webpage:";
inline constexpr const char* HomepageUrl = PELMORA_HOMEPAGE_URL;
inline constexpr const char* ContactLine = "Questions and reports: pelmora@example.org";
inline constexpr const char* CreditLine = "Written by the Pelmora developers as free software";

} // namespace pelmora::about
