/*
 * Keeps one process-wide size in two file-local integers that SetSize overwrites and the getters
 * read.
 */
#include "engine/window/Screen.h"

namespace engine {

namespace {
int g_width = 414;
int g_height = 896;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}

void Screen::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

}  // namespace engine
