// tandor: the game, and its command-line tools.
#include "app/commands.hpp"

int main(int argc, char** argv) {
    return TandorApp::Main(argc, argv);
}
