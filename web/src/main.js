// SPDX-License-Identifier: GPL-3.0-or-later
// The page's entry: builds the user interface over the engine.
