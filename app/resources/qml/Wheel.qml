import QtQuick 2.7
import QtQuick.Controls.Styles 1.4
// Qualified, so that a Tumbler of Quick Controls 2 can never stand in for this one.
import QtQuick.Extras 1.4 as Extras

// One wheel of the number picker: the digits 0 to 9 unless given another model.
Extras.Tumbler {
    id: tumbler

    property alias model: column.model
    property int visibleItems: 3
    // The wheel's entry changed, by the user or from code.
    signal currentChanged()

    height: 150
    style: TumblerStyle {
        visibleItemCount: tumbler.visibleItems
    }

    Extras.TumblerColumn {
        id: column
        model: 10
        width: 30
        onCurrentIndexChanged: tumbler.currentChanged()
    }

    // One entry per notch of a mouse wheel; presses and drags reach the wheel.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            var count = typeof column.model === "number" ? column.model : column.model.length
            var steps = Math.trunc(wheel.angleDelta.y / 120)
            if (count <= 0 || steps === 0)
                return
            var next = ((tumbler.currentIndexAt(0) + steps) % count + count) % count
            tumbler.setCurrentIndexAt(0, next)
        }
    }
}
