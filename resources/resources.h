// SPDX-License-Identifier: MIT
// Access to the pictures compiled into the program.
#pragma once

// Registers :/pexilo/background.jpg. Call once at start-up, before anything loads it: the
// linker may otherwise leave the compiled-in data out of the program.
void initPexiloResources();

// One image of an icon: premultiplied ARGB32 pixels, row by row from the top.
struct IconImage
{
    int width;
    int height;
    const unsigned int *pixels;
};

// All images of an icon file, in the file's order.
struct IconImages
{
    const IconImage *images;
    int count;
};

// globe.ico: the window icon, 32x32 and 16x16.
extern const IconImages globeIconImages;
// hand.ico: the pointing hand, 32x32.
extern const IconImages handIconImages;
