// Nothing: the one source of a library made only to link a room on its own
// (kosmora_room in CMakeLists.txt).
