import QtQuick
import "support"

// The technical support page on entry: the service request row and the closed advanced actions.
TechnicalSupportScene {
}
