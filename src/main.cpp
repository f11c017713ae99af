// morvellantic: the level editor. Everything but this entry point lives in mv_editor.
#include "src/editor_shell.h"

int main(int argc, char **argv) {
    return editor_run(argc, argv);
}
