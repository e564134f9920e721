-- What the camera reads of a parameter file's group tables: each table's ID column and, for each record, a BLOB
-- column of the record's short name and exact size. This writes one query for each column of the tables that the
-- file holds; the second shell runs them. From the folder of a file, with <checkout> the folder of this project:
--
--     sqlite3 ParameterDB_awb.db < <checkout>/docs/check_columns.sql | sqlite3 -bail ParameterDB_awb.db
--
-- Each line that it prints is a column that the camera will not read as written, and the last line says how many
-- were checked. Names are compared as the camera compares them: a table's without case, a column's with it.
WITH expected(table_name, records) AS (VALUES
    ('awb_groupnormal_Param', '{"otpgain":72,"tuningunitgain":12,"d65gain":12,"otpvalue":96,"calibrate":252,
     "spatgain":60,"awbarea":128,"pwb":240,"cct":40,"nonbayer":76,"linearaao":8,"prefergain":2208,"spatpredictor":72,
     "temporalpredictor":80,"noisereduce":684,"sunset":32,"subwinf":36,"subwincwf":36,"extracolor":2496,
     "excludecolor":352,"sky":108,"nonneutral":84,"dayprob":736,"p1":736,"convergency":20,"prefercolor":2604,
     "refinement":104,"statlimit":176,"facecmn":124,"facepref":1436,"faceast":3744,"statsmooth":56,"paneldamping":112,
     "chip":12,"pbweight":296,"oneshot":12,"mwb":32,"misc":48,"info":32,"colorsensor":24316,"weightcontrol":952,
     "extracolorv30":7272,"prefercolorv20":7848,"mwb2":168}'),
    ('awb_grouphwstat_Param', '{"hwconfig":88,"hwparam":8,"hwparamtbl":328}'),
    ('awb_groupaisa_Param', '{"aisanvram":8008}'),
    ('awb_groupaima_Param', '{"aimanvram":4336}'),
    ('awb_grouphdrwb_Param', '{"hdrconfig":32,"hdrprefergain":2208,"hdrspatpredictor":36,"hdrdayprob":736,"hdrp1":736,
     "hdrblockweight":308,"hdrconfidence":36,"hdrextendywin":16,"hdrdeltadayprob":800,"hdrconfidence2":108}'),
    ('awb_grouplite_Param', '{"litecommon":1796,"litespatpredict":108,"litesmooth":12}'),
    ('awb_groupnormal2_Param', '{"statpx":28,"lutdescription":8228,"lutdata":32768,"objectdetector":5800,
     "integrator":7632,"gainpx":2,"colorsensor2":336,"faceawb":340,"nonreliablepx":36,"otpgain":72,
     "tuningunitgain":12,"d65gain":12,"otpvalue":96,"calibrate":252,"awbarea":128,"pwb":240,"cct":40,"nonbayer":76,
     "linearaao":8,"convergency":20,"chip":12,"mwb":32,"misc":48,"info":32,"weightcontrol":952,"multiwbinfo":860,
     "preferencepx":536,"mwb2":168}'),
    ('awb_groupalgoselector_Param', '{"algoversion":4}'),
    ('awbsync_groupnormal_Param', '{"syncmethod":4,"aaosync":28,"blending":16,"whitepoint":52,"cctsync":368,"fov":12,
     "syncinfo":12,"smooth":16,"prefgain":1824,"blendratio":76,"standbysync":16,"awbcaldata":88,
     "backgroundsync":176}')),
wanted(table_name, column_name, size) AS (
    SELECT table_name, table_name || 'ID', NULL FROM expected
    UNION ALL
    SELECT table_name, record.key, record.value FROM expected, json_each(expected.records) AS record),
present AS (
    SELECT wanted.*, EXISTS (SELECT 1 FROM pragma_table_info(table_name) AS info WHERE info.name = column_name) AS found
    FROM wanted WHERE table_name COLLATE NOCASE IN (SELECT name FROM sqlite_schema WHERE type = 'table'))
SELECT statement FROM (
SELECT CASE
    WHEN NOT found THEN format('SELECT %Q;', table_name || ': no column ' || column_name)
    ELSE format('SELECT %Q || rowid || %Q || iif("%w" IS NULL, ''NULL'', typeof("%w") || '' of '' || '
                || 'length(CAST("%w" AS BLOB)) || '' bytes'') FROM "%w" WHERE typeof("%w") <> ''blob'' OR '
                || 'length("%w") <> %d;', table_name || ' row ', ': ' || column_name || ' of ' || size || ' bytes holds ',
                column_name, column_name, column_name, table_name, column_name, column_name, size)
    END AS statement
FROM present WHERE NOT found OR size IS NOT NULL
UNION ALL
SELECT format('SELECT ''checked %d columns of %d tables'';', count(*), count(DISTINCT table_name)) FROM present);
