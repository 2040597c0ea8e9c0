/* Stands in for Qt 5 in a host process: only its name matters. */
int fakeQt5Marker(void) {
    return 5;
}
