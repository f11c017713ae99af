/* Exits with 7 so a test can tell it ran to the end. */
int main(void) {
    return 7;
}
