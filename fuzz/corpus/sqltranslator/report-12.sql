/*PRG# 8425*/
SELECT sif, descricao_linha, total_abatido, data_abate, id_linha_producao,
       data_fechamento_camara, data, id_camara, numero_camara, camara,
       desc_maturacao, usuario, DescricaofiltroCamara, count(*)  total_camara
  FROM (
