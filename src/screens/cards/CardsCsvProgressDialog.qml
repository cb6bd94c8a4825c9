import QtQuick
import Halcyte

// Shown while a batch is written out as CSV: how many cards are written of how many, and a way
// to stop ("إلغاء" or Escape), which leaves no file. A tap outside does not close it.
CardsProgressDialog {
    id: root
    // Cards written (received) of the batch's count (total).
    readonly property real written: progress ? progress.received : 0

    names: "csv"
    title: qsTr("جاري تصدير الكروت إلى CSV...")
    amountShown: root.known ? qsTr("تمت كتابة %1 من %2 كرت").arg(root.written).arg(root.total)
                            : qsTr("تمت كتابة %1 كرت").arg(root.written)
}
