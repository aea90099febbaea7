<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
    <context>
        <name>kestrix</name>
        <message>
            <source>了解</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>取消</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>図形</source>
            <translation>Figures</translation>
        </message>
        <message>
            <source>属性</source>
            <translation>Mode</translation>
        </message>
        <message>
            <source>複数</source>
            <translation>Several</translation>
        </message>
        <message>
            <source>単体</source>
            <translation>Single</translation>
        </message>
        <message>
            <source>表示</source>
            <translation>Show</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ名</source>
            <translation>File name</translation>
        </message>
        <message>
            <source>ﾃﾞｨﾚｸﾄﾘ</source>
            <translation>Folder</translation>
        </message>
        <message>
            <source>赤（Ｒ）</source>
            <translation>Red</translation>
        </message>
        <message>
            <source>緑（Ｇ）</source>
            <translation>Green</translation>
        </message>
        <message>
            <source>青（Ｂ）</source>
            <translation>Blue</translation>
        </message>
        <message>
            <source>位置指定</source>
            <translation>Place</translation>
        </message>
        <message>
            <source>ﾏｯﾋﾟﾝｸﾞ番号</source>
            <translation>Mapping no.</translation>
        </message>
        <message>
            <source>図形番号</source>
            <translation>Figure no.</translation>
        </message>
        <message>
            <source>種類</source>
            <translation>Kind</translation>
        </message>
        <message>
            <source>無し</source>
            <translation>None</translation>
        </message>
        <message>
            <source>部分</source>
            <translation>One face</translation>
        </message>
        <message>
            <source>全体</source>
            <translation>Whole</translation>
        </message>
        <message>
            <source>図形選択</source>
            <translation>Choose Figures</translation>
        </message>
        <message>
            <source>ｷｬﾝｾﾙ</source>
            <translation>Cancel</translation>
        </message>
        <message>
            <source>▲</source>
            <translation>▲</translation>
        </message>
        <message>
            <source>▼</source>
            <translation>▼</translation>
        </message>
        <message>
            <source>新規作成(&amp;N)</source>
            <translation>&amp;New</translation>
        </message>
        <message>
            <source>データセーブ(&amp;W)</source>
            <translation>&amp;Save Model…</translation>
        </message>
        <message>
            <source>データロード(&amp;R)</source>
            <translation>&amp;Open Model…</translation>
        </message>
        <message>
            <source>部分セーブ(&amp;P)</source>
            <translation>Save &amp;Part of Picture…</translation>
        </message>
        <message>
            <source>全画像セーブ(&amp;A)</source>
            <translation>Save &amp;Whole Picture…</translation>
        </message>
        <message>
            <source>画像ロード(&amp;L)</source>
            <translation>&amp;Load Picture…</translation>
        </message>
        <message>
            <source>終了(&amp;X)</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>ライン(&amp;L)</source>
            <translation>&amp;Line</translation>
        </message>
        <message>
            <source>スプライン(&amp;S)</source>
            <translation>&amp;Spline…</translation>
        </message>
        <message>
            <source>ポリゴン(&amp;P)</source>
            <translation>&amp;Polygon…</translation>
        </message>
        <message>
            <source>連結</source>
            <translation>&amp;Connect Ends</translation>
        </message>
        <message>
            <source>確定</source>
            <translation>&amp;Finish</translation>
        </message>
        <message>
            <source>図形(&amp;K)</source>
            <translation>&amp;Figure</translation>
        </message>
        <message>
            <source>ポイント(&amp;P)</source>
            <translation>&amp;Point</translation>
        </message>
        <message>
            <source>スイープ形状(&amp;S)</source>
            <translation>&amp;Sweep…</translation>
        </message>
        <message>
            <source>回転体作成(&amp;R)</source>
            <translation>&amp;Revolve…</translation>
        </message>
        <message>
            <source>スライス形状(&amp;W)</source>
            <translation>S&amp;lice</translation>
        </message>
        <message>
            <source>移動(&amp;M)</source>
            <translation>&amp;Move</translation>
        </message>
        <message>
            <source>複写(&amp;C)</source>
            <translation>&amp;Copy</translation>
        </message>
        <message>
            <source>回転移動(&amp;T)</source>
            <translation>Ro&amp;tate</translation>
        </message>
        <message>
            <source>スケール(&amp;B)</source>
            <translation>Sc&amp;ale</translation>
        </message>
        <message>
            <source>図形削除(&amp;D)</source>
            <translation>&amp;Delete Figures</translation>
        </message>
        <message>
            <source>球体(&amp;S)</source>
            <translation>&amp;Sphere</translation>
        </message>
        <message>
            <source>円錐(&amp;C)</source>
            <translation>&amp;Cone…</translation>
        </message>
        <message>
            <source>円柱(&amp;Y)</source>
            <translation>C&amp;ylinder…</translation>
        </message>
        <message>
            <source>正４面体(&amp;T)</source>
            <translation>&amp;Tetrahedron</translation>
        </message>
        <message>
            <source>正６面体(&amp;H)</source>
            <translation>&amp;Hexahedron</translation>
        </message>
        <message>
            <source>正８面体(&amp;O)</source>
            <translation>&amp;Octahedron</translation>
        </message>
        <message>
            <source>正１２面体(&amp;D)</source>
            <translation>&amp;Dodecahedron</translation>
        </message>
        <message>
            <source>正２０面体(&amp;I)</source>
            <translation>&amp;Icosahedron</translation>
        </message>
        <message>
            <source>平面図(&amp;T)</source>
            <translation>&amp;Top View Large</translation>
        </message>
        <message>
            <source>正面図(&amp;F)</source>
            <translation>&amp;Front View Large</translation>
        </message>
        <message>
            <source>側面図(&amp;S)</source>
            <translation>&amp;Side View Large</translation>
        </message>
        <message>
            <source>透視図(&amp;P)</source>
            <translation>&amp;Perspective Large</translation>
        </message>
        <message>
            <source>統一(&amp;P)</source>
            <translation>Four &amp;Equal Views</translation>
        </message>
        <message>
            <source>なし(&amp;N)</source>
            <translation>&amp;None</translation>
        </message>
        <message>
            <source>3×3(&amp;C)</source>
            <translation>&amp;3 × 3</translation>
        </message>
        <message>
            <source>5×5(&amp;S)</source>
            <translation>&amp;5 × 5</translation>
        </message>
        <message>
            <source>10×10(&amp;M)</source>
            <translation>1&amp;0 × 10</translation>
        </message>
        <message>
            <source>15×15(&amp;L)</source>
            <translation>&amp;15 × 15</translation>
        </message>
        <message>
            <source>20×20(&amp;O)</source>
            <translation>&amp;20 × 20</translation>
        </message>
        <message>
            <source>作成</source>
            <translation>Slot for New &amp;Figure…</translation>
        </message>
        <message>
            <source>編集</source>
            <translation>Choose Figures to &amp;Edit…</translation>
        </message>
        <message>
            <source>すべて選択</source>
            <translation>Select &amp;All</translation>
        </message>
        <message>
            <source>選択解除</source>
            <translation>Select &amp;None</translation>
        </message>
        <message>
            <source>座標表示(&amp;I)</source>
            <translation>Coordinate &amp;Cross</translation>
        </message>
        <message>
            <source>視点表示(&amp;S)</source>
            <translation>&amp;Viewpoint Markers</translation>
        </message>
        <message>
            <source>光源と視点の表示</source>
            <translation>&amp;Lights and Eye</translation>
        </message>
        <message>
            <source>視野(&amp;S)</source>
            <translation>Field of Vie&amp;w…</translation>
        </message>
        <message>
            <source>拡大</source>
            <translation>Zoom &amp;In</translation>
        </message>
        <message>
            <source>縮小</source>
            <translation>Zoom &amp;Out</translation>
        </message>
        <message>
            <source>全体表示</source>
            <translation>Show Every&amp;thing</translation>
        </message>
        <message>
            <source>選択図形を全体表示</source>
            <translation>Show &amp;Selection</translation>
        </message>
        <message>
            <source>画面切り替え</source>
            <translation>Screen La&amp;yout</translation>
        </message>
        <message>
            <source>グリット</source>
            <translation>&amp;Grid</translation>
        </message>
        <message>
            <source>サウンド(&amp;M)</source>
            <translation>Soun&amp;d</translation>
        </message>
        <message>
            <source>光源設定(&amp;L)</source>
            <translation>&amp;Lights…</translation>
        </message>
        <message>
            <source>視点設定(&amp;V)</source>
            <translation>&amp;Viewpoint</translation>
        </message>
        <message>
            <source>カラー設定(&amp;P)</source>
            <translation>&amp;Colour…</translation>
        </message>
        <message>
            <source>描画設定(&amp;B)</source>
            <translation>&amp;Material…</translation>
        </message>
        <message>
            <source>マッピング(&amp;M)</source>
            <translation>&amp;Picture Mapping…</translation>
        </message>
        <message>
            <source>ポインタ位置に配置</source>
            <translation>Place at Poi&amp;nter</translation>
        </message>
        <message>
            <source>レイトレーシング(&amp;R)</source>
            <translation>&amp;Ray Trace</translation>
        </message>
        <message>
            <source>画像クリア(&amp;C)</source>
            <translation>&amp;Clear Picture</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ(&amp;F)</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>作成(&amp;M)</source>
            <translation>&amp;Create</translation>
        </message>
        <message>
            <source>編集(&amp;E)</source>
            <translation>&amp;Edit</translation>
        </message>
        <message>
            <source>既存図形(&amp;S)</source>
            <translation>&amp;Solids</translation>
        </message>
        <message>
            <source>図形選択(&amp;P)</source>
            <translation>&amp;View</translation>
        </message>
        <message>
            <source>設定(&amp;K)</source>
            <translation>Se&amp;ttings</translation>
        </message>
        <message>
            <source>描画(&amp;R)</source>
            <translation>&amp;Render</translation>
        </message>
        <message>
            <source>ﾒｯｾ-ｼﾞ</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>同じ座標の指定は,出来ません。</source>
            <translation>The two points must not be the same.</translation>
        </message>
        <message>
            <source>図形数が最大数になりました。
図形入力は出来ません。</source>
            <translation>The model holds as many figures as it can.
No more figures can be added.</translation>
        </message>
        <message>
            <source>図形番号の空領域がありません。</source>
            <translation>There is no free figure number.</translation>
        </message>
        <message>
            <source>図形の領域を超えます。</source>
            <translation>The figure would have more points than a figure can hold.</translation>
        </message>
        <message>
            <source>座標の範囲を超えます。</source>
            <translation>The result would go beyond the coordinate range.</translation>
        </message>
        <message>
            <source>削除してもよろしいでしょうか？</source>
            <translation>Are you sure you want to delete?</translation>
        </message>
        <message>
            <source>図形削除</source>
            <translation>Delete Figures</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ が ｵ-ﾌﾟﾝ できません</source>
            <translation>The file cannot be opened</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ の ﾃﾞ-ﾀ が 正しくありません</source>
            <translation>The file does not hold valid data</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ に 書き込めません</source>
            <translation>The file cannot be written</translation>
        </message>
        <message>
            <source>設定ﾌｧｲﾙ が 大きすぎます (1MB まで)</source>
            <translation>The settings file is too large (1 MB at most)</translation>
        </message>
        <message>
            <source>図形の空領域が足りません！</source>
            <translation>There is not enough room for the figures!</translation>
        </message>
        <message>
            <source>上書きしてもよろしいでしょうか1</source>
            <translation>Do you want to replace the file?</translation>
        </message>
        <message>
            <source>座標ﾃﾞ-ﾀｾ-ﾌﾞ</source>
            <translation>Save Model</translation>
        </message>
        <message>
            <source>座標ﾃﾞ-ﾀﾛ-ﾄﾞ</source>
            <translation>Open Model</translation>
        </message>
        <message>
            <source>画像ﾃﾞ-ﾀｾ-ﾌﾞ</source>
            <translation>Save Picture</translation>
        </message>
        <message>
            <source>画像ﾃﾞ-ﾀﾛ-ﾄﾞ</source>
            <translation>Load Picture</translation>
        </message>
        <message>
            <source>平面図(X-Y)</source>
            <translation>Top (X-Y)</translation>
        </message>
        <message>
            <source>正面図(X-Z)</source>
            <translation>Front (X-Z)</translation>
        </message>
        <message>
            <source>側面図(Y-Z)</source>
            <translation>Side (Y-Z)</translation>
        </message>
        <message>
            <source>透視図(X-Y-Z)</source>
            <translation>Perspective (X-Y-Z)</translation>
        </message>
        <message>
            <source>透視図 X=%d Y=%d</source>
            <translation>Perspective X=%d Y=%d</translation>
        </message>
        <message>
            <source>画像 X=%d Y=%d</source>
            <translation>Picture X=%d Y=%d</translation>
        </message>
        <message>
            <source>よろしいでしょうか</source>
            <translation>Save this part of the picture?</translation>
        </message>
        <message>
            <source>画像 X=%d Y=%d  描画中 %d%%</source>
            <translation>Picture X=%d Y=%d  tracing %d%%</translation>
        </message>
        <message>
            <source>ｽﾌﾟﾗｲﾝﾃﾞ-ﾀ入力</source>
            <translation>Spline: steps per segment</translation>
        </message>
        <message>
            <source>ﾎﾟﾘｺﾞﾝﾃﾞ-ﾀ入力</source>
            <translation>Polygon: number of corners</translation>
        </message>
        <message>
            <source>ｽｲ-ﾌﾟﾃﾞ-ﾀ入力</source>
            <translation>Sweep: number of steps</translation>
        </message>
        <message>
            <source>回転体ﾃﾞ-ﾀ入力</source>
            <translation>Solid of Revolution</translation>
        </message>
        <message>
            <source>分割ﾃﾞ-ﾀ</source>
            <translation>Divisions</translation>
        </message>
        <message>
            <source>角度</source>
            <translation>Angle</translation>
        </message>
        <message>
            <source>円錐ﾃﾞ-ﾀ入力</source>
            <translation>Cone</translation>
        </message>
        <message>
            <source>円柱ﾃﾞ-ﾀ入力</source>
            <translation>Cylinder</translation>
        </message>
        <message>
            <source>角数ﾃﾞ-ﾀ</source>
            <translation>Corners</translation>
        </message>
        <message>
            <source>底面比</source>
            <translation>Base ratio</translation>
        </message>
        <message>
            <source>描画ｽｸﾘ-ﾝ入力</source>
            <translation>Field of view: half-width</translation>
        </message>
        <message>
            <source>線</source>
            <translation>profile</translation>
        </message>
        <message>
            <source>面</source>
            <translation>surface</translation>
        </message>
        <message>
            <source>注視点より手前にある図形は描かれません。
この注視点では どの図形も見えません。</source>
            <translation>Figures nearer than the look-at point are not drawn.
With this look-at point no figure can be seen.</translation>
        </message>
        <message>
            <source>選択 %d/%d</source>
            <translation>Selected %d/%d</translation>
        </message>
        <message>
            <source>描画した図形 %d/%d</source>
            <translation>Rendered %d of %d figures</translation>
        </message>
        <message>
            <source>ポインタ X=%d Y=%d Z=%d</source>
            <translation>Pointer X=%d Y=%d Z=%d</translation>
        </message>
        <message>
            <source> · Ctrl+右クリックで戻る</source>
            <translation> · Ctrl+right click: back</translation>
        </message>
        <message>
            <source>ライン: 始点を右クリック</source>
            <translation>Line: right-click the first point</translation>
        </message>
        <message>
            <source>ライン: 次の点を右クリック · OKで確定</source>
            <translation>Line: right-click the next point · OK finishes</translation>
        </message>
        <message>
            <source>スプライン: 始点を右クリック</source>
            <translation>Spline: right-click the first point</translation>
        </message>
        <message>
            <source>スプライン: 次の点を右クリック · OKで確定</source>
            <translation>Spline: right-click the next point · OK finishes</translation>
        </message>
        <message>
            <source>ポリゴン: 中心を右クリック</source>
            <translation>Polygon: right-click the centre</translation>
        </message>
        <message>
            <source>ポリゴン: 角を右クリック</source>
            <translation>Polygon: right-click a corner</translation>
        </message>
        <message>
            <source>スイープ: 左ボタンで方向を引く</source>
            <translation>Sweep: drag the direction with the left button</translation>
        </message>
        <message>
            <source>スイープ: 終点を右クリック</source>
            <translation>Sweep: right-click the end point</translation>
        </message>
        <message>
            <source>回転体: 軸の位置を右クリック</source>
            <translation>Revolve: right-click the axis position</translation>
        </message>
        <message>
            <source>スライス: 点を右クリック · OKで確定</source>
            <translation>Slice: right-click a point · OK finishes</translation>
        </message>
        <message>
            <source>移動: 基準点を右クリック</source>
            <translation>Move: right-click the point to move from</translation>
        </message>
        <message>
            <source>移動: 移動先を右クリック</source>
            <translation>Move: right-click where it goes</translation>
        </message>
        <message>
            <source>ポイント移動: ▲▼で点を選び移動先を右クリック</source>
            <translation>Move point: choose it with ▲▼, right-click where it goes</translation>
        </message>
        <message>
            <source>複写: 基準点を右クリック</source>
            <translation>Copy: right-click the point to copy from</translation>
        </message>
        <message>
            <source>複写: 複写先を右クリック</source>
            <translation>Copy: right-click where the copy goes</translation>
        </message>
        <message>
            <source>回転: 基準の向きの点を右クリック</source>
            <translation>Rotate: right-click a point of the first direction</translation>
        </message>
        <message>
            <source>回転: 回転の中心を右クリック</source>
            <translation>Rotate: right-click the centre</translation>
        </message>
        <message>
            <source>回転: 回す先を右クリック</source>
            <translation>Rotate: right-click where it turns to</translation>
        </message>
        <message>
            <source>スケール: 基準点を右クリック</source>
            <translation>Scale: right-click the fixed point</translation>
        </message>
        <message>
            <source>スケール: 元の大きさの点を右クリック</source>
            <translation>Scale: right-click a point at the present size</translation>
        </message>
        <message>
            <source>スケール: 新しい大きさの点を右クリック</source>
            <translation>Scale: right-click a point at the new size</translation>
        </message>
        <message>
            <source>%s: 基点を右クリック</source>
            <translation>%s: right-click the base point</translation>
        </message>
        <message>
            <source>%s: 向きと大きさを右クリック</source>
            <translation>%s: right-click for direction and size</translation>
        </message>
        <message>
            <source>球体</source>
            <translation>Sphere</translation>
        </message>
        <message>
            <source>円錐</source>
            <translation>Cone</translation>
        </message>
        <message>
            <source>円柱</source>
            <translation>Cylinder</translation>
        </message>
        <message>
            <source>正４面体</source>
            <translation>Tetrahedron</translation>
        </message>
        <message>
            <source>正６面体</source>
            <translation>Hexahedron</translation>
        </message>
        <message>
            <source>正８面体</source>
            <translation>Octahedron</translation>
        </message>
        <message>
            <source>正１２面体</source>
            <translation>Dodecahedron</translation>
        </message>
        <message>
            <source>正２０面体</source>
            <translation>Icosahedron</translation>
        </message>
        <message>
            <source>光源: 位置を右クリック</source>
            <translation>Light: right-click its position</translation>
        </message>
        <message>
            <source>光源: 照らす点を右クリック</source>
            <translation>Light: right-click the point it shines at</translation>
        </message>
        <message>
            <source>視点: 目の位置を右クリック</source>
            <translation>Viewpoint: right-click the eye</translation>
        </message>
        <message>
            <source>視点: 注視点を右クリック</source>
            <translation>Viewpoint: right-click the look-at point</translation>
        </message>
        <message>
            <source>マッピング: ▲▼で面を選びOK</source>
            <translation>Mapping: choose the face with ▲▼, then OK</translation>
        </message>
        <message>
            <source>マッピング: 原点を決めてOK</source>
            <translation>Mapping: place the origin, then OK</translation>
        </message>
        <message>
            <source>マッピング: 配置ｳｨﾝﾄﾞｳで向きを決める</source>
            <translation>Mapping: set the direction in the placement window</translation>
        </message>
        <message>
            <source>ﾒﾓﾘ-が足りません (三角形ﾃﾞ-ﾀ)</source>
            <translation>Not enough memory (triangles)</translation>
        </message>
        <message>
            <source>ﾒﾓﾘ-が足りません (法線ﾍﾞｸﾄﾙﾃﾞ-ﾀ)</source>
            <translation>Not enough memory (normal vectors)</translation>
        </message>
        <message>
            <source>描画を終了しますか？</source>
            <translation>Stop the ray tracing?</translation>
        </message>
        <message>
            <source>レイトレカラーの最適化を行いますか？</source>
            <translation>Optimise the colours for this picture?</translation>
        </message>
        <message>
            <source>無いよ！おわる？</source>
            <translation>The picture to wrap around a figure is missing. Stop the ray tracing?</translation>
        </message>
        <message>
            <source>ﾌｧｲﾙ がありません ﾚｲﾄﾚ を終了しますか？</source>
            <translation>The picture of a mapped face is missing. Stop the ray tracing?</translation>
        </message>
        <message>
            <source>ﾒﾓﾘ が足りません</source>
            <translation>Not enough memory</translation>
        </message>
        <message>
            <source>この ﾋﾞｯﾄﾏｯﾌﾟ の 形式 は 読めません</source>
            <translation>This kind of bitmap cannot be read</translation>
        </message>
        <message>
            <source>ﾋﾞｯﾄﾏｯﾌﾟ の ﾃﾞ-ﾀ が 正しくありません</source>
            <translation>The bitmap file does not hold valid data</translation>
        </message>
        <message>
            <source>操作の中止</source>
            <translation>Cancel &amp;Operation</translation>
        </message>
        <message>
            <source>日本語</source>
            <translation>日本語</translation>
        </message>
        <message>
            <source>言語 / Language</source>
            <translation>Lan&amp;guage</translation>
        </message>
        <message>
            <source>操作ガイド(&amp;G)</source>
            <translation>&amp;Guide</translation>
        </message>
        <message>
            <source>Kestrix について(&amp;A)</source>
            <translation>&amp;About Kestrix</translation>
        </message>
        <message>
            <source>ヘルプ(&amp;H)</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>座標 X Y Z</source>
            <translation>X Y Z</translation>
        </message>
        <message>
            <source>座標は X Y Z か 2つの数で入力します</source>
            <translation>Type X Y Z, or two numbers in the view's plane</translation>
        </message>
        <message>
            <source>今は点を入力できません</source>
            <translation>No point is wanted now</translation>
        </message>
        <message>
            <source>Kestrix 操作ガイド</source>
            <translation>Kestrix Guide</translation>
        </message>
        <message>
            <source>Kestrix について</source>
            <translation>About Kestrix</translation>
        </message>
        <message>
            <source>Kestrix %s
マウスで作る3次元モデラーとレイトレーサー

ビルド: %s
%s</source>
            <translation>Kestrix %s
A 3-D modeller and ray tracer worked with the mouse

Build: %s
%s</translation>
        </message>
        <message>
            <source>ライセンスは未定です (著作権は作者にあります)</source>
            <translation>No licence has been chosen yet (copyright its authors)</translation>
        </message>
        <message>
            <source>Caution_Message</source>
            <translation>Caution</translation>
        </message>
        <message>
            <source>MESSAGE</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>MASSAGE</source>
            <translation>Message</translation>
        </message>
        <message>
            <source>DEBUG</source>
            <translation>Ray Tracing</translation>
        </message>
        <message>
            <source>RAY-MESSAGE</source>
            <translation>Ray Tracing</translation>
        </message>
        <message>
            <source>Open-Error</source>
            <translation>The colour plane files cannot be opened.</translation>
        </message>
        <message>
            <source>Memory Make Error</source>
            <translation>Not enough memory for the picture.</translation>
        </message>
        <message>
            <source>hMemoryDC != NULL</source>
            <translation>A picture is still held.</translation>
        </message>
        <message>
            <source>!!!</source>
            <translation>The distance to the look-at point changed.</translation>
        </message>
        <message>
            <source>WM_PAINT StretchBlt ERROR!!</source>
            <translation>The picture cannot be shown.</translation>
        </message>
        <message>
            <source>MakeProcInstance_ERROR!</source>
            <translation>The dialog cannot be opened.</translation>
        </message>
        <message>
            <source>MIRROR</source>
            <translation>Mirror</translation>
        </message>
        <message>
            <source>TRANS</source>
            <translation>Transparency</translation>
        </message>
        <message>
            <source>REFRACT</source>
            <translation>Refraction</translation>
        </message>
        <message>
            <source>DIFFUSE</source>
            <translation>Diffuse</translation>
        </message>
        <message>
            <source>SPECULAR</source>
            <translation>Specular</translation>
        </message>
        <message>
            <source>HILIGHT</source>
            <translation>Highlight</translation>
        </message>
        <message>
            <source>SMOOTHLY</source>
            <translation>Smooth shading</translation>
        </message>
        <message>
            <source>UNDO(&amp;U)</source>
            <translation>Restore Last &amp;Figure</translation>
        </message>
        <message>
            <source>English</source>
            <translation>English</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>ON</source>
            <translation>ON</translation>
        </message>
        <message>
            <source>OFF</source>
            <translation>OFF</translation>
        </message>
        <message>
            <source>全図形セーブ(&amp;E)</source>
            <translation>Save &amp;Every Figure…</translation>
        </message>
        <message>
            <source>元に戻す</source>
            <translation>Undo</translation>
        </message>
        <message>
            <source>やり直し</source>
            <translation>Redo</translation>
        </message>
        <message>
            <source>描画設定をモデルと一緒に</source>
            <translation>Keep the Scene with the Model</translation>
        </message>
        <message>
            <source>ﾓﾃﾞﾙ の ﾌｧｲﾙ ではありません</source>
            <translation>The file is not a model file</translation>
        </message>
        <message>
            <source>%s の ﾏｯﾋﾟﾝｸﾞ が 正しくありません (%s)</source>
            <translation>The mappings of %s are not valid (%s)</translation>
        </message>
        <message>
            <source>変更を保存しますか？</source>
            <translation>Do you want to save the changes?</translation>
        </message>
        <message>
            <source>変更の保存</source>
            <translation>Save Changes</translation>
        </message>
        <message>
            <source>使用中の図形 %d 個のうち %d 個を書き込みます。よろしいでしょうか？</source>
            <translation>Of the %d figures in use, %d will be written. Do you want to go on?</translation>
        </message>
        <message>
            <source>データセーブ</source>
            <translation>Save Model</translation>
        </message>
        <message>
            <source>前回の作業が保存されずに残っています。復元しますか？</source>
            <translation>Work from the last session was not saved. Do you want to restore it?</translation>
        </message>
        <message>
            <source>作業の復元</source>
            <translation>Restore Work</translation>
        </message>
        <message>
            <source>前回の作業を復元できませんでした</source>
            <translation>The work of the last session could not be restored</translation>
        </message>
        <message>
            <source>元に戻す: %s</source>
            <translation>Undone: %s</translation>
        </message>
        <message>
            <source>やり直し: %s</source>
            <translation>Redone: %s</translation>
        </message>
        <message>
            <source>%d 個の図形を読み込みました</source>
            <translation>%d figures loaded</translation>
        </message>
        <message>
            <source>%d 個の図形を読み込みました · %s から描画設定</source>
            <translation>%d figures loaded · scene from %s</translation>
        </message>
        <message>
            <source>(なし)</source>
            <translation>(None)</translation>
        </message>
        <message>
            <source>最近のファイル(&amp;F)</source>
            <translation>Recent &amp;Files</translation>
        </message>
        <message>
            <source>デスクトップのファイルダイアログ</source>
            <translation>Use the Desktop's File Dialog</translation>
        </message>
        <message>
            <source>ファイルを開く</source>
            <translation>Open File</translation>
        </message>
        <message>
            <source>なし(1×1)</source>
            <translation>None (1×1)</translation>
        </message>
        <message>
            <source>2×2</source>
            <translation>2×2</translation>
        </message>
        <message>
            <source>3×3</source>
            <translation>3×3</translation>
        </message>
        <message>
            <source>4×4</source>
            <translation>4×4</translation>
        </message>
        <message>
            <source>ライブ描画</source>
            <translation>&amp;Live Preview</translation>
        </message>
        <message>
            <source>アンチエイリアス</source>
            <translation>&amp;Anti-aliasing</translation>
        </message>
        <message>
            <source>ﾋﾞｯﾄﾏｯﾌﾟ が 大きすぎます (16MB まで)</source>
            <translation>The bitmap is too large (at most 16 MB)</translation>
        </message>
    </context>
</TS>
