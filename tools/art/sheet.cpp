// Contact sheet for the board art, rendered by the same SDL2_image rasteriser the game uses.
//   c++ -std=c++20 tools/art/sheet.cpp -o /tmp/sheet $(pkg-config --cflags --libs sdl2 SDL2_image)
//   /tmp/sheet layout.txt out.png
// layout.txt: first line "W H", then one picture per line: "file.svg x y w h".
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sheet layout.txt out.png\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    int width = 0, height = 0;
    if (!(in >> width >> height) || width <= 0 || height <= 0) {
        std::cerr << "bad layout header\n";
        return 2;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A light chequer makes transparent parts visible.
    for (int y = 0; y < height; y += 10)
        for (int x = 0; x < width; x += 10) {
            SDL_Rect r{x, y, 10, 10};
            Uint8 v = ((x / 10 + y / 10) % 2) ? 0xd8 : 0xe8;
            SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, v, v, v, 0xff));
        }
    std::string file;
    int x, y, w, h, failures = 0;
    while (in >> file >> x >> y >> w >> h) {
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        SDL_Surface* pic = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!pic) {
            std::cerr << "cannot load " << file << ": " << IMG_GetError() << "\n";
            ++failures;
            continue;
        }
        SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{x, y, pic->w, pic->h};
        SDL_BlitSurface(pic, nullptr, sheet, &dst);
        SDL_FreeSurface(pic);
    }
    if (IMG_SavePNG(sheet, argv[2]) != 0) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 1;
    }
    SDL_FreeSurface(sheet);
    return failures ? 1 : 0;
}
