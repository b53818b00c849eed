// Entry of the program. Replaced by the real entry once the window exists.
int main() { return 0; }
