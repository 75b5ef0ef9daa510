// Program entry; replaced by the game's start-up once the window framework is in.
int main() { return 0; }
