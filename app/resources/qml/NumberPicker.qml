import QtQuick 2.7
import QtQuick.Layouts 1.1

// Number picker: a sign wheel, four integer digit wheels and three decimal
// wheels. Only wheels turned by the user report sendValueChanged(); setting
// a value from code moves the wheels silently.
Item {
    id: root
    width: 450
    height: signWheel.height

    signal sendValueChanged()

    // True while setValue() moves the wheels.
    property bool settingValue: false
    // A wheel was turned by the user since the last setValue().
    property bool turned: false
    // True while sendValueChanged() is being handled.
    property bool reporting: false

    readonly property var signs: ["+", "-"]

    function wheelChanged() {
        if (settingValue)
            return
        turned = true
        reporting = true
        sendValueChanged()
        reporting = false
    }

    function digitAt(wheel) {
        return wheel.currentIndexAt(0)
    }

    function value() {
        var whole = 1000 * digitAt(thousands) + 100 * digitAt(hundreds) + 10 * digitAt(tens) + digitAt(ones)
        var thousandths = whole * 1000
        if (tenths.visible)
            thousandths += 100 * digitAt(tenths) + 10 * digitAt(hundredths) + digitAt(thousandthsWheel)
        var v = thousandths / 1000
        if (signWheel.visible && signWheel.currentIndexAt(0) === 1)
            v = -v
        return v
    }

    function setValue(v) {
        // An answer to the change being reported (a field that rounds the
        // value) comes while a wheel is still moving, which would keep its
        // old entry; it is applied once the wheel has settled.
        if (reporting) {
            Qt.callLater(root.setValue, v)
            return
        }
        // A value a little below a thousandth (1.001 is 1000.999... thousandths)
        // still shows its last digit.
        var w = Math.floor(Math.abs(v) * 1000 + 1e-6)
        var wheels = [thousandthsWheel, hundredths, tenths, ones, tens, hundreds, thousands]
        settingValue = true
        for (var k = 0; k < wheels.length; ++k) {
            wheels[k].setCurrentIndexAt(0, w % 10)
            w = Math.floor(w / 10)
        }
        signWheel.setCurrentIndexAt(0, v < 0 ? 1 : 0)
        settingValue = false
        turned = false
    }

    function wheelTurned() {
        return turned
    }

    function setDecimalVisible(b) {
        point.visible = b
        tenths.visible = b
        hundredths.visible = b
        thousandthsWheel.visible = b
    }

    function showSignColumn() {
        signWheel.visible = true
    }

    function hideSignColumn() {
        signWheel.visible = false
    }

    function index() {
        return 0
    }

    function setIndex(i) {
    }

    function setModel(m) {
    }

    function fillModel(from, to, increment) {
    }

    GridLayout {
        id: grid
        anchors.fill: parent
        rows: 1
        columnSpacing: 2

        Wheel {
            id: signWheel
            objectName: "sign"
            model: root.signs
            visibleItems: 1
            onCurrentChanged: root.wheelChanged()
        }
        Wheel { id: thousands; objectName: "thousands"; onCurrentChanged: root.wheelChanged() }
        Wheel { id: hundreds; objectName: "hundreds"; onCurrentChanged: root.wheelChanged() }
        Wheel { id: tens; objectName: "tens"; onCurrentChanged: root.wheelChanged() }
        Wheel { id: ones; objectName: "ones"; onCurrentChanged: root.wheelChanged() }
        Text {
            id: point
            objectName: "point"
            text: "."
            font.pixelSize: 40
            visible: false
        }
        Wheel { id: tenths; objectName: "tenths"; onCurrentChanged: root.wheelChanged() }
        Wheel { id: hundredths; objectName: "hundredths"; onCurrentChanged: root.wheelChanged() }
        Wheel { id: thousandthsWheel; objectName: "thousandths"; onCurrentChanged: root.wheelChanged() }
    }
}
