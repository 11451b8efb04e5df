// Stands in for a downloaded setup program: a small program to sign.
int main() { return 0; }
