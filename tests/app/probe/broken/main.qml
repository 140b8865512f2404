import QtQuick

Item {
    // An unknown type: the root object cannot be created.
    NoSuchTypeAnywhere {}
}
