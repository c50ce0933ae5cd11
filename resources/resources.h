// SPDX-License-Identifier: MIT
// Access to the pictures compiled into the program.
#pragma once

// Registers :/pexilo/globe.ico, :/pexilo/hand.ico and :/pexilo/background.jpg.
// Call once at start-up, before anything loads them: the linker may otherwise
// leave the compiled-in data out of the program.
void initPexiloResources();
