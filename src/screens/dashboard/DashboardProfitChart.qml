import QtQuick
import QtQuick.Controls
import QtCharts
import Halcyte
import Halcyte.Ui

// The profit chart: a smooth cyan line with markers and a gradient fill, horizontal grid lines,
// value labels on the left, day labels below, and a tooltip on hover, touch or arrow keys.
Rectangle {
    id: root
    property ProfitChart chart
    property int selected: -1
    readonly property color gridColor: Theme.chartGrid
    readonly property color labelColor: Theme.bodyText
    implicitHeight: 220
    radius: 20
    color: Theme.chartSurface
    border.width: activeFocus ? 2 : 1
    border.color: activeFocus ? Theme.primary : Theme.withAlpha(Theme.cyan, 0.15)
    activeFocusOnTab: true
    Accessible.role: Accessible.Chart
    Accessible.name: qsTr("مخطط الأرباح")
    Accessible.description: selected >= 0 ? tipText.text : ""

    function refill() {
        if (!chart)
            return
        chart.fillCurve(areaLine)
        chart.fillCurve(line)
        chart.fillGridLine(grid0, 0)
        chart.fillGridLine(grid1, 1)
        chart.fillGridLine(grid2, 2)
        chart.fillGridLine(grid3, 3)
        selected = -1
    }
    Connections {
        target: root.chart
        function onChanged() { root.refill() }
    }

    Keys.onLeftPressed: selected = Math.max(0, selected - 1)
    Keys.onRightPressed: selected = Math.min((chart ? chart.points.length : 0) - 1, selected + 1)
    Keys.onEscapePressed: selected = -1

    ChartView {
        id: view
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.leftMargin: 4
        anchors.rightMargin: 12
        anchors.bottomMargin: 6
        legend.visible: false
        antialiasing: true
        backgroundRoundness: 0
        dropShadowEnabled: false
        margins.left: 0
        margins.right: 0
        margins.top: 0
        margins.bottom: 0
        // 40 points for the value labels on the left, 22 for the day labels below.
        plotArea: Qt.rect(40, 8, Math.max(1, width - 48), Math.max(1, height - 8 - 22))
        animationOptions: ChartView.SeriesAnimations
        animationDuration: 150
        animationEasingCurve.type: Easing.Linear

        ValueAxis {
            id: axisX
            min: root.chart ? root.chart.xMin : 0
            max: root.chart ? root.chart.xMax : 1
            visible: false
            gridVisible: false
            lineVisible: false
            labelsVisible: false
        }
        ValueAxis {
            id: axisY
            min: root.chart ? root.chart.yMin : 0
            max: root.chart ? root.chart.yMax : 1
            visible: false
            gridVisible: false
            lineVisible: false
            labelsVisible: false
        }

        LineSeries { id: grid0; axisX: axisX; axisY: axisY; width: 1; color: root.gridColor }
        LineSeries { id: grid1; axisX: axisX; axisY: axisY; width: 1; color: root.gridColor }
        LineSeries { id: grid2; axisX: axisX; axisY: axisY; width: 1; color: root.gridColor }
        LineSeries { id: grid3; axisX: axisX; axisY: axisY; width: 1; color: root.gridColor }
        AreaSeries {
            id: area
            axisX: axisX
            axisY: axisY
            borderWidth: 0
            borderColor: "transparent"
            upperSeries: LineSeries { id: areaLine }
        }
        LineSeries {
            id: line
            axisX: axisX
            axisY: axisY
            width: 3
            color: Theme.cyan
            capStyle: Qt.RoundCap
        }
        Component.onCompleted: {
            // The chart theme repaints these when the view completes; set them afterwards.
            backgroundColor = "transparent"
            plotAreaColor = "transparent"
            area.brush = root.chart ? root.chart.areaBrush(Theme.cyan) : area.brush
            area.borderWidth = 0
            root.refill()
        }
    }

    // The markers lie over the chart instead of being a series of it: the plot area clips its
    // series, which cut the first and last markers in half at its edges.
    Repeater {
        model: root.chart ? root.chart.points : []
        Rectangle {
            required property var modelData
            readonly property real fx: (modelData.x - root.chart.xMin) / (root.chart.xMax - root.chart.xMin)
            readonly property real fy: (modelData.y - root.chart.yMin) / (root.chart.yMax - root.chart.yMin)
            objectName: "chartMarker"
            visible: fy >= 0 && fy <= 1
            x: view.x + view.plotArea.x + view.plotArea.width * fx - width / 2
            y: view.y + view.plotArea.y + view.plotArea.height * (1 - fy) - height / 2
            width: 8
            height: 8
            radius: 4
            color: Theme.onChartTip
            border.color: Theme.cyan
            border.width: 2
        }
    }

    // Value labels: whole numbers, right-aligned in the reserved strip.
    Repeater {
        model: root.chart ? root.chart.valueLabels : []
        Label {
            required property var modelData
            readonly property real span: root.chart.yMax - root.chart.yMin
            x: view.x + view.plotArea.x - width - 6
            y: view.y + view.plotArea.y + view.plotArea.height * (1 - (modelData.at - root.chart.yMin) / span) - height / 2
            width: 34
            horizontalAlignment: Text.AlignRight
            text: modelData.text
            font.family: Fonts.outfit
            font.pixelSize: Theme.fontMicro
            color: Theme.withAlpha(root.labelColor, 0.38)
            Accessible.ignored: true
        }
    }
    // Day labels, one per whole position, 8 points below the axis.
    Repeater {
        model: root.chart ? root.chart.dayLabels : []
        Label {
            required property var modelData
            readonly property real span: root.chart.xMax - root.chart.xMin
            x: view.x + view.plotArea.x + view.plotArea.width * (modelData.at - root.chart.xMin) / span - width / 2
            y: view.y + view.plotArea.y + view.plotArea.height + 8
            text: modelData.text
            font.family: Fonts.cairo
            font.pixelSize: Theme.fontMicro
            color: Theme.withAlpha(root.labelColor, 0.54)
            Accessible.ignored: true
        }
    }

    // Hover or touch near a point marks it and shows its value.
    MouseArea {
        x: view.x + view.plotArea.x - 12
        y: view.y + view.plotArea.y - 8
        width: view.plotArea.width + 24
        height: view.plotArea.height + 16
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        function pick(mx, my) {
            if (!root.chart)
                return
            const value = view.mapToValue(Qt.point(mx + x - view.x, my + y - view.y), line)
            root.selected = root.chart.nearestPoint(value.x)
        }
        onPositionChanged: mouse => pick(mouse.x, mouse.y)
        onPressed: mouse => pick(mouse.x, mouse.y)
        onExited: root.selected = -1
    }

    readonly property point selectedPoint: selected >= 0 && chart && selected < chart.points.length
                                           ? chart.points[selected] : Qt.point(0, 0)
    readonly property point selectedPosition: {
        // Depends on the plot area so that it follows resizes.
        const area = view.plotArea
        return selected >= 0 ? view.mapToPosition(selectedPoint, line) : Qt.point(0, 0)
    }
    Rectangle {
        visible: root.selected >= 0
        width: 14; height: 14; radius: 7
        color: "transparent"
        border.width: 2
        border.color: Theme.cyan
        x: view.x + root.selectedPosition.x - width / 2
        y: view.y + root.selectedPosition.y - height / 2
    }
    Rectangle {
        id: tip
        visible: root.selected >= 0
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 8
        radius: 8
        color: Theme.chartTip
        x: Math.max(4, Math.min(root.width - width - 4, view.x + root.selectedPosition.x - width / 2))
        y: Math.max(2, view.y + root.selectedPosition.y - height - 12)
        Label {
            id: tipText
            anchors.centerIn: parent
            text: root.selected >= 0 && root.chart ? root.chart.valueText(root.selectedPoint.y) : ""
            font.family: Fonts.outfit
            font.pixelSize: Theme.fontSmall
            font.weight: Font.Bold
            color: Theme.onChartTip
            Accessible.role: Accessible.ToolTip
            Accessible.name: text
        }
    }
}
