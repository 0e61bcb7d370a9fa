// A system library the driver only loads to learn that it is there (the Bdc library's probe);
// nothing in it is called, so the module is empty.
